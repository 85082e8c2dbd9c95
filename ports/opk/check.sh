#!/usr/bin/env bash
# Checks the OPK for OpenDingux and RetroFW: a gzip squashfs image owned by root that holds
# exactly the game's files, a MIPS32 little-endian executable, a 32 x 32 PNG icon, and the two
# firmwares' desktop entries. Their syntax is judged by desktop-file-validate, less its one
# complaint about the firmwares' own lowercase category "games", which the freedesktop menus do
# not register; the fields the launchers read are checked here, each against the image.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/opk/check.sh --tools PREFIX OPK
  PREFIX   the SDK's tool prefix, e.g. /opt/gcw0-toolchain/bin/mipsel-gcw0-linux-uclibc- (readelf)
  OPK      the package, bubblegrid.opk
Needs unsquashfs (squashfs-tools), desktop-file-validate (desktop-file-utils) and file.
Prints what it found; exits 1 if any check fails (cmake --build DIR --target opk-check).
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
[ "${1:-}" = "--tools" ] && [ $# -eq 3 ] || { usage >&2; exit 2; }
tools=$2 opk=$3
for tool in unsquashfs:squashfs-tools desktop-file-validate:desktop-file-utils file:file; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "opk-check: no ${tool%%:*}: install Debian's ${tool#*:}" >&2; exit 2; }
done
failed=0
fail() { echo "opk-check: FAIL: $*"; failed=1; }
ok() { echo "opk-check: ok: $*"; }

# Both firmwares' kernels read gzip squashfs; the other compressors are optional there.
comp=$(unsquashfs -s "$opk" | awk '/^Compression/ { print $2 }')
[ "$comp" = gzip ] && ok "squashfs image, gzip" || fail "compression is '$comp', not gzip"

# Exactly these files, all root's; only the game executable.
expected="LICENSE.txt -rw-r--r--
bubblegrid -rwxr-xr-x
bubblegrid.png -rw-r--r--
default.gcw0.desktop -rw-r--r--
default.retrofw.desktop -rw-r--r--
manual.txt -rw-r--r--"
listing=$(unsquashfs -lls -d '' "$opk" | awk '$6 ~ /^\/./ { sub(/^\//, "", $6); print $6, $1, $2 }' | sort)
found=$(awk '{ print $1, $2 }' <<<"$listing")
if [ "$found" = "$expected" ]; then
  ok "holds exactly $(paste -sd ' ' <<<"$(cut -d' ' -f1 <<<"$found")")"
else
  fail "the image does not hold what it must; expected and found:"
  diff <(echo "$expected") <(echo "$found") | sed -n 's/^[<>]/  &/p' || true
fi
owners=$(awk '{ print $3 }' <<<"$listing" | sort -u | paste -sd ' ')
[ "$owners" = root/root ] && ok "every file is root/root" || fail "owners: $owners"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unsquashfs -q -n -d "$dir/opk" "$opk" >/dev/null
root=$dir/opk

# The executable: 32-bit little-endian MIPS, and which MIPS32 level from the ELF flags.
exe=$root/bubblegrid
if [ -f "$exe" ]; then
  header=$("${tools}readelf" -h "$exe")
  field() { awk -F: -v k="$1" '$1 ~ "^ *" k "$" { gsub(/^ +/, "", $2); print $2 }' <<<"$header"; }
  level=$(field Flags | tr ',' '\n' | sed 's/ //g' | grep -xE 'mips32(r[0-9])?' || true)
  desc=$(file -b "$exe")
  if [ "$(field Class)" = ELF32 ] && [[ "$(field Data)" == *"little endian"* ]] &&
     [ "$(field Machine)" = "MIPS R3000" ] && [ -n "$level" ]; then
    ok "bubblegrid is ELF32 little-endian MIPS, $level ($desc)"
  else
    fail "bubblegrid is $(field Class), $(field Data), $(field Machine), flags $(field Flags): not MIPS32 little-endian"
  fi
fi

# The icon: a PNG whose header says 32 x 32.
icon=$root/bubblegrid.png
if [ -f "$icon" ]; then
  sig=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  size=$(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ w = (($1 * 256 + $2) * 256 + $3) * 256 + $4; h = (($5 * 256 + $6) * 256 + $7) * 256 + $8; print w "x" h }')
  if [ "$sig" = 89504e470d0a1a0a ] && [ "$(od -An -c -j12 -N4 "$icon" | tr -d ' ')" = IHDR ] && [ "$size" = 32x32 ]; then
    ok "bubblegrid.png is a 32 x 32 PNG"
  else
    fail "bubblegrid.png is not a 32 x 32 PNG (signature $sig, size $size)"
  fi
fi

# The desktop entries.
for name in default.gcw0.desktop default.retrofw.desktop; do
  entry=$root/$name
  [ -f "$entry" ] || continue
  bad=()
  complaints=$(desktop-file-validate "$entry" 2>&1 | sed "s|^$entry: ||" |
    grep -vE '^(error|hint): value "games;" for key "Categories" in group "Desktop Entry" ' || true)
  [ -z "$complaints" ] || bad+=("desktop-file-validate: $complaints")
  [ "$(tail -c1 "$entry" | od -An -tx1 | tr -d ' ')" = 0a ] || bad+=("no newline at the end")
  ! grep -q $'\r' "$entry" || bad+=("carriage returns")
  # Key=value lines of the [Desktop Entry] group.
  value() { awk -v k="$1" '/^\[/ { group = $0 } group == "[Desktop Entry]" && index($0, k "=") == 1 {
    print substr($0, length(k) + 2) }' "$entry"; }
  [ "$(value Type)" = Application ] || bad+=("Type '$(value Type)'")
  [ -n "$(value Name)" ] || bad+=("no Name")
  [ -n "$(value Comment)" ] || bad+=("no Comment")
  exec_file=$(value Exec)
  [ -n "$exec_file" ] && [ -f "$root/$exec_file" ] && [ -x "$root/$exec_file" ] ||
    bad+=("Exec '$exec_file' is no executable in the image")
  icon_name=$(value Icon)
  [[ "$icon_name" != *.png && -f "$root/$icon_name.png" ]] || bad+=("Icon '$icon_name' names no NAME.png in the image")
  [ "$(value Terminal)" = false ] || bad+=("Terminal '$(value Terminal)'")
  [ "$(value Categories)" = "games;" ] || bad+=("Categories '$(value Categories)'")
  manual=$(value X-OD-Manual)
  [ -n "$manual" ] && [ -f "$root/$manual" ] || bad+=("X-OD-Manual '$manual' names no file in the image")
  if [ ${#bad[@]} -eq 0 ]; then
    ok "$name: a valid desktop entry; Exec, Icon and X-OD-Manual name files in the image"
  else
    fail "$name: $(printf '%s; ' "${bad[@]}")"
  fi
done
exit "$failed"
