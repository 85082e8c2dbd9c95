#!/usr/bin/env bash
# Checks the Windows package: a zip holding exactly bubblegrid.exe, LICENSE.txt and manual.txt;
# the executable a stripped 64-bit (PE32+ x86-64) GUI program that imports only Windows' own
# DLLs (no C++ runtime, gcc or threads DLL to carry along), exports nothing, and carries its
# icon and version resources; the text files with Windows' line endings throughout.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/windows/check.sh [--tools PREFIX] ZIP
  PREFIX   the cross tools' prefix, default x86_64-w64-mingw32- (objdump, objcopy)
  ZIP      the package, bubblegrid-VERSION-windows-x86_64.zip
Needs unzip. Prints what it found; exits 1 if any check fails
(cmake --build DIR --target windows-check).
USAGE
}
tools=x86_64-w64-mingw32-
case "${1:-}" in
  --help) usage; exit 0 ;;
  --tools) [ $# -eq 3 ] || { usage >&2; exit 2; }; tools=$2; shift 2 ;;
esac
[ $# -eq 1 ] || { usage >&2; exit 2; }
zip=$1
command -v unzip >/dev/null || { echo "windows-check: no unzip: install Debian's unzip" >&2; exit 2; }
# What a Windows installation always has: the system's own DLLs and its C runtime. Anything
# else would have to travel beside the executable.
allowed="ADVAPI32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll OLE32.dll SHELL32.dll
USER32.dll VERSION.dll WINMM.dll"
failed=0
fail() { echo "windows-check: FAIL: $*"; failed=1; }
ok() { echo "windows-check: ok: $*"; }

found=$(unzip -Z1 "$zip" | sort | paste -sd ' ')
expected="LICENSE.txt bubblegrid.exe manual.txt"
[ "$found" = "$expected" ] && ok "holds exactly $found" || fail "holds '$found', not '$expected'"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip" -d "$dir"

exe=$dir/bubblegrid.exe
if [ -f "$exe" ]; then
  header=$("${tools}objdump" -p "$exe")
  grep -q 'file format pei-x86-64' <<<"$header" && grep -Eq '^Magic[[:space:]]+020b' <<<"$header" &&
    ok "PE32+ x86-64" || fail "not a PE32+ x86-64 executable"
  subsystem=$(awk '$1 == "Subsystem" { $1 = $2 = ""; sub(/^ +/, ""); print }' <<<"$header")
  [ "$subsystem" = "(Windows GUI)" ] && ok "GUI subsystem: no console window" ||
    fail "subsystem $subsystem, not (Windows GUI)"

  dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$header" | sort -fu)
  strays=$(comm -23 <(tr 'a-z' 'A-Z' <<<"$dlls" | sort -u) <(tr ' ' '\n' <<<"$allowed" | tr 'a-z' 'A-Z' | sort -u))
  if [ -z "$dlls" ]; then
    fail "no imports found"
  elif [ -z "$strays" ]; then
    ok "imports only Windows' own DLLs: $(paste -sd ' ' <<<"$dlls")"
  else
    fail "imports DLLs that Windows does not have: $(paste -sd ' ' <<<"$strays")"
  fi
  # The data directories: entry 0 is the export table, entry 2 the resources.
  directory() { awk -v n="$1" '$1 == "Entry" && $2 == n { print $4 }' <<<"$header"; }
  [ "$(directory 0)" = 00000000 ] && ok "no export table" || fail "an export table of size 0x$(directory 0)"
  sections=$("${tools}objdump" -h "$exe")
  grep -q '\.debug_' <<<"$sections" && fail "not stripped: debug sections" || ok "stripped"

  # Resource types at the directory's top level: 3 icon image, 14 icon group, 16 version.
  types=$(awk '/^[0-9a-f]+   Entry: ID: 0x/ { sub(/,$/, "", $4); print $4 }' <<<"$header" |
    while read -r id; do echo $((id)); done | sort -n | paste -sd ' ')
  has() { grep -qw "$1" <<<" $types "; }
  icons=$(awk '/^[0-9a-f]+   Entry: ID: 0x000003,/ { getline; print $NF }' <<<"$header")
  if has 3 && has 14 && [ "${icons:-0}" -ge 4 ]; then
    ok "icon resource: a group of $icons images"
  else
    fail "no icon resource of four images (16, 32, 48, 256 px) (resource types: '${types}', images: '${icons}')"
  fi
  "${tools}objcopy" -O binary --only-section=.rsrc "$exe" "$dir/rsrc" 2>/dev/null || : > "$dir/rsrc"
  # Its strings are UTF-16: without the zero bytes, ASCII text reads as itself.
  strings=$(tr -d '\0' < "$dir/rsrc")
  if has 16 && grep -qaF ProductName <<<"$strings" && grep -qaF bubblegrid <<<"$strings"; then
    ok "version resource naming the product bubblegrid"
  else
    fail "no version resource with the product name bubblegrid"
  fi
else
  fail "no bubblegrid.exe"
fi

# Notepad of older Windows shows a file with bare LF line endings as one long line.
for text in LICENSE.txt manual.txt; do
  file=$dir/$text
  if [ ! -s "$file" ]; then
    fail "$text is missing or empty"
  elif [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" != 0d0a ] ||
      [ "$(tr -cd '\n' < "$file" | wc -c)" -ne "$(grep -c $'\r$' "$file")" ]; then
    fail "$text has lines that do not end in CR LF"
  else
    ok "$text: $(wc -l < "$file") lines, each ending in CR LF"
  fi
done
exit $failed
