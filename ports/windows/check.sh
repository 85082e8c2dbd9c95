#!/usr/bin/env bash
# Checks the Windows package: a zip holding exactly bubblegrid.exe, LICENSE.txt and manual.txt;
# the executable a stripped 64-bit (PE32+ x86-64) GUI program that imports only Windows' own
# DLLs (no C++ runtime, gcc or threads DLL to carry along), exports nothing, and carries its
# icon and version resources and its manifest (aware of the screen's scale, per monitor, with
# the system's scale for older Windows, and made for Windows 10 and 11); the text files with
# Windows' line endings throughout.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/windows/check.sh [--tools PREFIX] ZIP
  PREFIX   the cross tools' prefix, default x86_64-w64-mingw32- (objdump, objcopy)
  ZIP      the package, bubblegrid-VERSION-windows-x86_64.zip
Needs unzip and xmllint. Prints what it found; exits 1 if any check fails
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
command -v xmllint >/dev/null ||
  { echo "windows-check: no xmllint: install Debian's libxml2-utils" >&2; exit 2; }
# What a Windows installation always has: the system's own DLLs and its C runtime. Anything
# else would have to travel beside the executable.
allowed="ADVAPI32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll OLE32.dll SHELL32.dll
USER32.dll VERSION.dll WINMM.dll"
failed=0
fail() { echo "windows-check: FAIL: $*"; failed=1; }
ok() { echo "windows-check: ok: $*"; }

# What the manifest must say, each element in its own namespace (Windows ignores one in another).
in_ns() { echo "*[local-name()='$1' and namespace-uri()='$2']"; }
asm1=urn:schemas-microsoft-com:asm.v1
asm3=urn:schemas-microsoft-com:asm.v3
settings="/$(in_ns assembly $asm1)/$(in_ns application $asm3)/$(in_ns windowsSettings $asm3)"
manifest_checks() {
  local xml=$1 value
  # Windows refuses to start a program whose manifest is not well-formed.
  if ! xmllint --noout "$xml" 2>/dev/null; then
    fail "the manifest is not well-formed XML: Windows would not start the game"
    return
  fi
  xpath() { xmllint --xpath "normalize-space($1)" "$xml" 2>/dev/null | tr 'A-Z' 'a-z'; }
  value=$(xpath "$settings/$(in_ns dpiAwareness http://schemas.microsoft.com/SMI/2016/WindowsSettings)")
  case "$value" in
    permonitorv2|permonitorv2,*) ok "manifest: aware of each monitor's scale (dpiAwareness $value)" ;;
    *) fail "the manifest's dpiAwareness is '$value', not PerMonitorV2 first" ;;
  esac
  value=$(xpath "$settings/$(in_ns dpiAware http://schemas.microsoft.com/SMI/2005/WindowsSettings)")
  [ "$value" = true ] && ok "manifest: aware of the system's scale on older Windows (dpiAware true)" ||
    fail "the manifest's dpiAware is '$value', not true"
  local windows10='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'
  value=$(xpath "count(/$(in_ns assembly $asm1)/$(in_ns compatibility urn:schemas-microsoft-com:compatibility.v1)/$(in_ns application urn:schemas-microsoft-com:compatibility.v1)/$(in_ns supportedOS urn:schemas-microsoft-com:compatibility.v1)[@Id='$windows10'])")
  [ "$value" = 1 ] && ok "manifest: made for Windows 10 and 11 (supportedOS $windows10)" ||
    fail "the manifest names Windows 10 and 11 ($windows10) $value times as a supported OS, not once"
}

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

  # The manifest: resource type 24, number 1, the one Windows starts the process with. Its data
  # lies at an address of the loaded image; the section's own address gives its place in the dump.
  read -r manifest_name manifest_addr manifest_size < <(awk '
    /^[0-9a-f]+   Entry: ID: 0x/ { top = $4; sub(/,$/, "", top); inside = (top == "0x000018"); next }
    inside && /^[0-9a-f]+     Entry: ID: 0x/ && name == "" { name = $4; sub(/,$/, "", name) }
    inside && /Leaf: Addr:/ && addr == "" { addr = $4; size = $6; sub(/,$/, "", addr); sub(/,$/, "", size) }
    END { if (addr != "") print name, addr, size }' <<<"$header") || :
  image_base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$header")
  rsrc_vma=$(awk '$2 == ".rsrc" { print $4 }' <<<"$sections")
  if [ -z "${manifest_addr:-}" ] || [ -z "$image_base" ] || [ -z "$rsrc_vma" ]; then
    fail "no manifest resource: Windows treats the game as unaware of the screen's scale and stretches its window"
  elif [ "$manifest_name" != 0x000001 ]; then
    fail "the manifest resource is number $((manifest_name)), not 1: Windows does not read it"
  else
    dd if="$dir/rsrc" of="$dir/manifest.xml" bs=1 status=none \
      skip=$((manifest_addr - (0x$rsrc_vma - 0x$image_base))) count=$((manifest_size))
    manifest_checks "$dir/manifest.xml"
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
