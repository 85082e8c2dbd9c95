#!/usr/bin/env bash
# Checks the PortMaster zip against the rules PortMaster's reviewers hold ports to: exactly the
# port's files with their modes; a launch script with PortMaster's standard header, LF line
# endings, no commentary and no guard for older PortMaster releases, that restores the game's run
# bit before it starts it; an aarch64 executable whose libraries are either bundled or the
# firmware's own, libstdc++ and SDL 2 among the firmware's and never bundled or linked in; no file
# needing a newer glibc than the oldest firmware the port is for, nor a newer libstdc++ than
# ArkOS's; a port.json and a gameinfo.xml that parse and say what PortMaster reads, min_glibc
# equal to the highest GLIBC_ version the port's files need; a 640 x 480 screenshot and cover
# under 100 KB; one flat licenses/ folder with a LICENSE.<component>.txt for each component.
set -euo pipefail
export LC_ALL=C

usage() {
  cat <<'USAGE'
usage: ports/portmaster/check.sh [--glibc-ceiling V] --tools PREFIX ZIP
  V        the newest glibc any file of the port may need, default 2.30 (ArkOS's, the oldest
           C library among the firmwares the port is for)
           (libstdc++ needs are held to ArkOS's too: GLIBCXX_3.4.26, CXXABI_1.3.12)
  PREFIX   the SDK's tool prefix, e.g. ~/.cache/bubblegrid/arm64-sdk/bin/aarch64-linux-gnu- (readelf)
  ZIP      the port, bubblegrid.zip
Needs unzip, jq and xmllint (libxml2-utils). The cases it must fail are ports/portmaster/broken.sh.
Prints what it found; exits 1 if any check fails (cmake --build DIR --target portmaster-check).
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
ceiling=2.30
if [ "${1:-}" = "--glibc-ceiling" ] && [ $# -ge 2 ]; then
  ceiling=$2
  shift 2
fi
[[ "$ceiling" =~ ^[0-9]+(\.[0-9]+)+$ ]] || { usage >&2; exit 2; }
[ "${1:-}" = "--tools" ] && [ $# -eq 3 ] || { usage >&2; exit 2; }
tools=$2 zip=$3
for tool in unzip:unzip jq:jq xmllint:libxml2-utils; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "portmaster-check: no ${tool%%:*}: install Debian's ${tool#*:}" >&2; exit 2; }
done
failed=0
fail() { echo "portmaster-check: FAIL: $*"; failed=1; }
ok() { echo "portmaster-check: ok: $*"; }

# Exactly these entries, with these modes: only the script and the ELF files run.
expected="Bubblegrid.sh -rwxr-xr-x
bubblegrid/ drwxr-xr-x
bubblegrid/README.md -rw-r--r--
bubblegrid/bubblegrid.aarch64 -rwxr-xr-x
bubblegrid/bubblegrid.gptk -rw-r--r--
bubblegrid/cover.png -rw-r--r--
bubblegrid/gameinfo.xml -rw-r--r--
bubblegrid/libs.aarch64/ drwxr-xr-x
bubblegrid/libs.aarch64/libSDL-1.2.so.0 -rw-r--r--
bubblegrid/libs.aarch64/libSDL_mixer-1.2.so.0 -rwxr-xr-x
bubblegrid/licenses/ drwxr-xr-x
bubblegrid/licenses/LICENSE.SDL_mixer.txt -rw-r--r--
bubblegrid/licenses/LICENSE.bubblegrid.txt -rw-r--r--
bubblegrid/licenses/LICENSE.sdl12-compat.txt -rw-r--r--
bubblegrid/manual.txt -rw-r--r--
bubblegrid/port.json -rw-r--r--
bubblegrid/screenshot.png -rw-r--r--"
found=$(unzip -Z "$zip" | awk '$2 ~ /^[0-9]/ && NF >= 9 { print $NF, $1 }' | sort)
if [ "$found" = "$expected" ]; then
  ok "holds exactly Bubblegrid.sh and bubblegrid/ with its $(($(wc -l <<<"$found") - 2)) entries"
else
  fail "the zip does not hold what it must; expected and found:"
  diff <(echo "$expected") <(echo "$found") | sed -n 's/^[<>]/  &/p' || true
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip" -d "$dir"
data=$dir/bubblegrid

# The launch script: PortMaster's standard header, word for word, as its tools compare it; then
# the lines a port's script needs, the game's run bit restored before the game starts, and
# nothing that reviewers turn ports away for: commentary, or a test for whether an older
# PortMaster release lacks a helper.
header='#!/bin/bash

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi'
script=$dir/Bubblegrid.sh
if [ -f "$script" ]; then
  bad=()
  bash -n "$script" 2>/dev/null || bad+=("bash -n: $({ bash -n "$script" 2>&1 || true; } | head -n 1)")
  ! grep -q $'\r' "$script" || bad+=("carriage returns")
  if [ "$(sed '/\$controlfolder\/control\.txt/,$d' "$script")" != "$(printf '%s\n\n' "$header")" ]; then
    bad+=("not PortMaster's standard header before control.txt")
  fi
  for want in '^source \$controlfolder/control\.txt$' '^\[ -f "\$\{controlfolder\}/mod_\$\{CFW_NAME\}\.txt" \] && source ' \
      '^get_controls$' '^GAMEDIR=/\$directory/ports/bubblegrid$' 'log\.txt' \
      '^export LD_LIBRARY_PATH="\$GAMEDIR/libs\.\$\{DEVICE_ARCH\}' \
      '^\$GPTOKEYB "bubblegrid\.\$\{DEVICE_ARCH\}" -c "\./bubblegrid\.gptk" &$' \
      '^pm_platform_helper "\$GAMEDIR/bubblegrid\.\$\{DEVICE_ARCH\}"$' '^pm_finish$'; do
    grep -qE "$want" "$script" || bad+=("no line matching $want")
  done
  game=$({ grep -nE '^"?\./bubblegrid\.\$\{DEVICE_ARCH\}"?$' "$script" || true; } | head -n 1 | cut -d: -f1)
  runbit=$({ grep -nE '^\$ESUDO chmod \+x "\$GAMEDIR/bubblegrid\.\$\{DEVICE_ARCH\}"$' "$script" || true; } |
    head -n 1 | cut -d: -f1)
  if [ -z "$game" ]; then
    bad+=("no line starting ./bubblegrid.\${DEVICE_ARCH}")
  elif [ -z "$runbit" ] || [ "$runbit" -gt "$game" ]; then
    bad+=("the game's run bit is not restored (\$ESUDO chmod +x) before the game starts")
  fi
  [ "$(grep -v '^[[:space:]]*$' "$script" | tail -n 1)" = pm_finish ] || bad+=("pm_finish is not the last line")
  comments=$(tail -n +2 "$script" | grep -cE '^[[:space:]]*#' || true)
  [ "$comments" -eq 0 ] || bad+=("$comments comment lines beyond the #! line")
  guards=$({ grep -nE 'command -v|type [A-Za-z_]+ *>|declare -F|hash [A-Za-z_]' "$script" || true; } |
    cut -d: -f1 | paste -sd ',')
  [ -z "$guards" ] || bad+=("a test for what an older PortMaster lacks, line $guards")
  if [ ${#bad[@]} -eq 0 ]; then
    ok "Bubblegrid.sh: PortMaster's standard header, LF, no commentary or guards; control.txt, gptokeyb, the run bit restored, the game, pm_finish"
  else
    fail "Bubblegrid.sh: $(printf '%s; ' "${bad[@]}")"
  fi
fi

# gptokeyb's map: every button the game reads, as the key the firmware build reads for it.
gptk=$data/bubblegrid.gptk
if [ -f "$gptk" ]; then
  want="a = leftctrl
b = leftalt
back = esc
down = down
l1 = tab
left = left
r1 = backspace
right = right
start = enter
up = up
x = space
y = leftshift"
  have=$(grep -vE '^\s*(#|$)' "$gptk" | sed 's/[[:space:]]*=[[:space:]]*/ = /' | sort)
  [ "$have" = "$want" ] && ok "bubblegrid.gptk maps the twelve buttons to the firmware keys" ||
    fail "bubblegrid.gptk maps: $(paste -sd ',' <<<"$have")"
fi

readelf=${tools}readelf
# glibc_of, glibc_above, version_of, version_above and newest_version.
. "$(dirname "$(realpath "$0")")/../common/glibc-needs.sh"
# ArkOS's libstdc++ (gcc 9) is the oldest among the firmwares: GLIBCXX_3.4.26, CXXABI_1.3.12.
glibcxx_ceiling=3.4.26 cxxabi_ceiling=1.3.12

# The executable and the libraries: aarch64, and what they need is bundled or the firmware's.
# libstdc++, libgcc_s and SDL 2 are the firmware's: never bundled, never linked in.
system_libs=" libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 libgcc_s.so.1 libstdc++.so.6 ld-linux-aarch64.so.1 "
floor="" floor_GLIBCXX="" floor_CXXABI=""
for elf in "$data/bubblegrid.aarch64" "$data"/libs.aarch64/*; do
  [ -f "$elf" ] || continue
  name=${elf#"$data"/}
  header=$("$readelf" -h "$elf")
  field() { awk -F: -v k="$1" '$1 ~ "^ *" k "$" { gsub(/^ +/, "", $2); print $2 }' <<<"$header"; }
  if [ "$(field Class)" != ELF64 ] || [ "$(field Machine)" != AArch64 ]; then
    fail "$name is $(field Class) $(field Machine), not ELF64 AArch64"
    continue
  fi
  missing=()
  for lib in $("$readelf" -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [[ "$system_libs" == *" $lib "* ]] || [ -f "$data/libs.aarch64/$lib" ] || missing+=("$lib")
  done
  glibc=$(glibc_of "$elf")
  if [ ${#missing[@]} -eq 0 ]; then
    ok "$name: ELF64 AArch64, needs glibc ${glibc:-(none)}, every library it needs is bundled or the firmware's"
  else
    fail "$name needs ${missing[*]}, neither bundled nor the firmware's"
  fi
  if [ -n "$glibc" ] && { [ -z "$floor" ] || [ "$(newest_version "$floor" "$glibc")" = "$glibc" ]; }; then
    floor=$glibc
  fi
  if [ -n "$glibc" ] && [ "$glibc" != "$ceiling" ] && [ "$(newest_version "$ceiling" "$glibc")" = "$glibc" ]; then
    symbols=$(glibc_above "$ceiling" "$elf")
    fail "$name needs glibc $glibc, above the ceiling $ceiling: ${symbols:-a version reference without a symbol}"
  fi
  for abi in "GLIBCXX $glibcxx_ceiling" "CXXABI $cxxabi_ceiling"; do
    set -- $abi
    need=$(version_of "$1" "$elf")
    [ -z "$need" ] || eval "floor_$1=\$(newest_version \${floor_$1:-0} \"\$need\")"
    if [ -n "$need" ] && [ "$need" != "$2" ] && [ "$(newest_version "$2" "$need")" = "$need" ]; then
      symbols=$(version_above "$1" "$2" "$elf")
      fail "$name needs $1_$need, above ArkOS's $1_$2: ${symbols:-a version reference without a symbol}"
    fi
  done
done
exe=$data/bubblegrid.aarch64
if [ -f "$exe" ]; then
  if "$readelf" -d "$exe" | grep -q '(NEEDED).*\[libstdc++\.so\.6\]'; then
    ok "bubblegrid.aarch64 takes libstdc++ from the firmware (libstdc++.so.6); the port needs" \
      "${floor_GLIBCXX:+GLIBCXX_$floor_GLIBCXX}${floor_GLIBCXX:-no GLIBCXX_ version}, CXXABI_${floor_CXXABI:-(none)} at most"
  else
    fail "bubblegrid.aarch64 has libstdc++ linked in: it needs no libstdc++.so.6"
  fi
fi
for lib in "$data"/libs.aarch64/libstdc++* "$data"/libs.aarch64/libgcc_s*; do
  [ ! -e "$lib" ] || fail "${lib#"$data"/} is bundled: libstdc++ and libgcc_s are the firmware's"
done
if [ -n "$floor" ] && [ "$(newest_version "$ceiling" "$floor")" = "$ceiling" ]; then
  ok "no file needs a glibc above $ceiling: the port's floor is $floor"
fi
[ ! -e "$data/libs.aarch64/libSDL2-2.0.so.0" ] || fail "SDL 2 is bundled; it is the firmware's"
if [ -f "$data/libs.aarch64/libSDL_mixer-1.2.so.0" ]; then
  extra=$("$readelf" -d "$data/libs.aarch64/libSDL_mixer-1.2.so.0" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
    grep -E 'mikmod|fluid|vorbis|ogg|FLAC|mad|smpeg|modplug' | paste -sd ' ' || true)
  [ -z "$extra" ] && ok "SDL_mixer needs no music decoder" || fail "SDL_mixer needs $extra"
fi

# port.json: what PortMaster reads, and the floor as measured.
json=$data/port.json
if [ -f "$json" ] && jq -e . "$json" >/dev/null 2>&1; then
  q() { jq -c "$1" "$json"; }
  bad=()
  [ "$(q .version)" = 2 ] || bad+=("version $(q .version)")
  [ "$(q .name)" = '"bubblegrid.zip"' ] || bad+=("name $(q .name)")
  [ "$(q .items)" = '["Bubblegrid.sh","bubblegrid"]' ] || bad+=("items $(q .items)")
  for key in title desc inst; do
    [ "$(q ".attr.$key | type")" = '"string"' ] && [ "$(q ".attr.$key")" != '""' ] || bad+=("attr.$key $(q ".attr.$key")")
  done
  for key in genres porter; do
    [ "$(q "[.attr.$key[]? | strings] | length > 0")" = true ] || bad+=("attr.$key $(q ".attr.$key")")
  done
  [ "$(q .attr.rtr)" = true ] || bad+=("attr.rtr $(q .attr.rtr)")
  [ "$(q .attr.exp)" = false ] || bad+=("attr.exp $(q .attr.exp)")
  [ "$(q .attr.arch)" = '["aarch64"]' ] || bad+=("attr.arch $(q .attr.arch)")
  [ "$(q .attr.min_glibc)" = "\"$floor\"" ] || bad+=("attr.min_glibc $(q .attr.min_glibc), the files need $floor")
  if [ ${#bad[@]} -eq 0 ]; then
    ok "port.json: version 2, bubblegrid.zip, ready to run, not experimental, aarch64, min_glibc $floor as measured"
  else
    fail "port.json: $(printf '%s; ' "${bad[@]}")"
  fi
else
  fail "port.json is missing or does not parse"
fi

# gameinfo.xml: well-formed, naming the script and the cover, which EmulationStation shows.
info=$data/gameinfo.xml
if [ -f "$info" ] && xmllint --noout "$info" 2>/dev/null; then
  path=$(xmllint --xpath 'string(/gameList/game/path)' "$info")
  name=$(xmllint --xpath 'string(/gameList/game/name)' "$info")
  image=$(xmllint --xpath 'string(/gameList/game/image)' "$info")
  if [ "$path" = ./Bubblegrid.sh ] && [ -n "$name" ] && [ "$image" = ./bubblegrid/cover.png ] && [ -f "$dir/$image" ]; then
    ok "gameinfo.xml: $name, $path, $image"
  else
    fail "gameinfo.xml: path '$path', name '$name', image '$image'"
  fi
else
  fail "gameinfo.xml is missing or not well-formed"
fi

# The screenshot and the cover: PNGs of 640 x 480, the cover under 100 KB, as the reviewers ask.
for png in screenshot cover; do
  file=$data/$png.png
  if [ ! -f "$file" ]; then
    fail "no $png.png"
    continue
  fi
  sig=$(od -An -tx1 -N8 "$file" | tr -d ' \n')
  read -r w h < <(od -An -tu1 -j16 -N8 "$file" |
    awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
  bytes=$(wc -c < "$file")
  if [ "$sig" != 89504e470d0a1a0a ] || [ "$w" != 640 ] || [ "$h" != 480 ]; then
    fail "$png.png: signature $sig, $w x $h (a 640 x 480 PNG is wanted)"
  elif [ "$png" = cover ] && [ "$bytes" -ge 100000 ]; then
    fail "cover.png: $bytes bytes, not under 100000"
  else
    ok "$png.png is a $w x $h PNG of $bytes bytes"
  fi
done

# The licences: one flat folder, a LICENSE.<component>.txt for the game and each bundled library.
licences=$data/licenses
want="LICENSE.SDL_mixer.txt
LICENSE.bubblegrid.txt
LICENSE.sdl12-compat.txt"
have=$( (cd "$licences" 2>/dev/null && find . -mindepth 1 | sed 's|^\./||' | sort) || true)
if [ "$have" != "$want" ]; then
  fail "licenses/ holds $(paste -sd ' ' <<<"${have:-nothing}"), not one flat LICENSE.<component>.txt for bubblegrid, sdl12-compat and SDL_mixer"
elif grep -q "MIT License" "$licences/LICENSE.bubblegrid.txt" &&
    grep -qi "zlib" "$licences/LICENSE.sdl12-compat.txt" && grep -qi "zlib" "$licences/LICENSE.SDL_mixer.txt"; then
  ok "licenses/: LICENSE.bubblegrid.txt (MIT), LICENSE.sdl12-compat.txt and LICENSE.SDL_mixer.txt (zlib)"
else
  fail "licenses/ does not hold the game's MIT licence and the libraries' zlib licences"
fi
exit "$failed"
