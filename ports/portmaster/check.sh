#!/usr/bin/env bash
# Checks the PortMaster zip: exactly the port's files with their modes, a launch script that
# parses as POSIX sh with LF line endings and its run bit, doing what ports do; an aarch64
# executable whose libraries are either bundled or the firmware's own; a port.json and a
# gameinfo.xml that parse and say what PortMaster reads; no file needing a newer glibc than the
# oldest firmware the port is for, and a min_glibc equal to the highest GLIBC_ version the port's
# files need; a 4:3 screenshot of at least 640 x 480; the licences.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/portmaster/check.sh [--glibc-ceiling V] --tools PREFIX ZIP
  V        the newest glibc any file of the port may need, default 2.30 (ArkOS's, the oldest
           C library among the firmwares the port is for)
  PREFIX   the SDK's tool prefix, e.g. ~/.cache/bubblegrid/arm64-sdk/bin/aarch64-linux-gnu- (readelf)
  ZIP      the port, bubblegrid.zip
Needs unzip, jq and xmllint (libxml2-utils).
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
bubblegrid/gameinfo.xml -rw-r--r--
bubblegrid/libs.aarch64/ drwxr-xr-x
bubblegrid/libs.aarch64/libSDL-1.2.so.0 -rw-r--r--
bubblegrid/libs.aarch64/libSDL_mixer-1.2.so.0 -rwxr-xr-x
bubblegrid/licenses/ drwxr-xr-x
bubblegrid/licenses/SDL_mixer.txt -rw-r--r--
bubblegrid/licenses/bubblegrid.txt -rw-r--r--
bubblegrid/licenses/sdl12-compat.txt -rw-r--r--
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

# The launch script: parses as POSIX sh, LF only, and does what a port's script does.
script=$dir/Bubblegrid.sh
if [ -f "$script" ]; then
  bad=()
  sh -n "$script" 2>/dev/null || bad+=("sh -n: $(sh -n "$script" 2>&1 | head -n 1)")
  ! grep -q $'\r' "$script" || bad+=("carriage returns")
  [ "$(head -c2 "$script")" = '#!' ] || bad+=("no #! line")
  for want in 'control\.txt"$' 'mod_\$\{CFW_NAME\}\.txt' '^get_controls$' '^GAMEDIR="/\$directory/ports/bubblegrid"$' \
      'log\.txt' 'LD_LIBRARY_PATH="\$GAMEDIR/libs\.\$\{DEVICE_ARCH\}' 'SDL12COMPAT_SCALE_METHOD' \
      '^\$GPTOKEYB "bubblegrid\.\$\{DEVICE_ARCH\}" -c "\./bubblegrid\.gptk" &$' \
      '^"\./bubblegrid\.\$\{DEVICE_ARCH\}"$' '^pm_finish$'; do
    grep -qE "$want" "$script" || bad+=("no line matching $want")
  done
  if [ ${#bad[@]} -eq 0 ]; then
    ok "Bubblegrid.sh: POSIX sh, LF, runs control.txt, gptokeyb, the game and pm_finish"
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
glibc_of() {
  "$readelf" --version-info --wide "$1" | grep -oE 'Name: GLIBC_[0-9]+(\.[0-9]+)+' |
    sed 's/^Name: GLIBC_//' | sort -uV | tail -n 1
}
# The symbols a file takes from a glibc newer than the ceiling, as symbol@GLIBC_version.
above_ceiling() {
  "$readelf" --dyn-syms --wide "$1" | awk -v ceiling="$ceiling" '
    function newer(v, c,   a, b, i, n, m) {
      n = split(v, a, "."); m = split(c, b, ".")
      for (i = 1; i <= (n > m ? n : m); i++)
        if (a[i] + 0 != b[i] + 0) return a[i] + 0 > b[i] + 0
      return 0
    }
    $7 == "UND" && match($8, /@GLIBC_[0-9.]+/) {
      if (newer(substr($8, RSTART + 7, RLENGTH - 7), ceiling)) print $8
    }' | sort -u | paste -sd ' '
}
newest() { printf '%s\n' "$@" | sort -V | tail -n 1; }

# The executable and the libraries: aarch64, and what they need is bundled or the firmware's.
# libstdc++ is linked in; SDL 2 is the firmware's, and never bundled.
system_libs=" libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 libgcc_s.so.1 ld-linux-aarch64.so.1 "
floor=""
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
  if [ -n "$glibc" ] && { [ -z "$floor" ] || [ "$(newest "$floor" "$glibc")" = "$glibc" ]; }; then
    floor=$glibc
  fi
  if [ -n "$glibc" ] && [ "$glibc" != "$ceiling" ] && [ "$(newest "$ceiling" "$glibc")" = "$glibc" ]; then
    symbols=$(above_ceiling "$elf")
    fail "$name needs glibc $glibc, above the ceiling $ceiling: ${symbols:-a version reference without a symbol}"
  fi
done
if [ -n "$floor" ] && [ "$(newest "$ceiling" "$floor")" = "$ceiling" ]; then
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
  [ "$(q .attr.arch)" = '["aarch64"]' ] || bad+=("attr.arch $(q .attr.arch)")
  [ "$(q .attr.min_glibc)" = "\"$floor\"" ] || bad+=("attr.min_glibc $(q .attr.min_glibc), the files need $floor")
  if [ ${#bad[@]} -eq 0 ]; then
    ok "port.json: version 2, bubblegrid.zip, ready to run, aarch64, min_glibc $floor as measured"
  else
    fail "port.json: $(printf '%s; ' "${bad[@]}")"
  fi
else
  fail "port.json is missing or does not parse"
fi

# gameinfo.xml: well-formed, naming the script and the screenshot.
info=$data/gameinfo.xml
if [ -f "$info" ] && xmllint --noout "$info" 2>/dev/null; then
  path=$(xmllint --xpath 'string(/gameList/game/path)' "$info")
  name=$(xmllint --xpath 'string(/gameList/game/name)' "$info")
  image=$(xmllint --xpath 'string(/gameList/game/image)' "$info")
  if [ "$path" = ./Bubblegrid.sh ] && [ -n "$name" ] && [ -f "$dir/$image" ]; then
    ok "gameinfo.xml: $name, $path, $image"
  else
    fail "gameinfo.xml: path '$path', name '$name', image '$image'"
  fi
else
  fail "gameinfo.xml is missing or not well-formed"
fi

# The screenshot: a PNG, 4:3, at least 640 x 480.
shot=$data/screenshot.png
if [ -f "$shot" ]; then
  sig=$(od -An -tx1 -N8 "$shot" | tr -d ' \n')
  read -r w h < <(od -An -tu1 -j16 -N8 "$shot" |
    awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
  if [ "$sig" = 89504e470d0a1a0a ] && [ $((w * 3)) -eq $((h * 4)) ] && [ "$w" -ge 640 ]; then
    ok "screenshot.png is a $w x $h PNG"
  else
    fail "screenshot.png: signature $sig, $w x $h (a 4:3 PNG of at least 640 x 480 is wanted)"
  fi
fi

# The licences: the game's and the two libraries'.
for licence in bubblegrid sdl12-compat SDL_mixer; do
  [ -s "$data/licenses/$licence.txt" ] || fail "no licence licenses/$licence.txt"
done
grep -q "MIT License" "$data/licenses/bubblegrid.txt" 2>/dev/null &&
  grep -qi "zlib" "$data/licenses/sdl12-compat.txt" 2>/dev/null &&
  grep -qi "zlib" "$data/licenses/SDL_mixer.txt" 2>/dev/null &&
  ok "licenses/ holds the game's MIT licence and the libraries' zlib licences" ||
  fail "licenses/ does not hold the game's and the libraries' licences"
exit "$failed"
