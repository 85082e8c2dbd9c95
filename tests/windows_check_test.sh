#!/usr/bin/env bash
# ports/windows/check.sh against zips broken in one way each, made from a good zip: each must
# fail, naming what is wrong, and the good one repacked must pass. The manifest's cases matter
# most: wine runs a game without one as it runs one with it, so this check is what guards it.
#   tests/windows_check_test.sh [--tools PREFIX] ZIP   (PREFIX: the cross tools', default x86_64-w64-mingw32-)
set -euo pipefail
usage() { sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; }
[ "${1:-}" = --help ] && { usage; exit 0; }
tools=x86_64-w64-mingw32-
if [ "${1:-}" = --tools ] && [ $# -eq 3 ]; then tools=$2; shift 2; fi
[ $# -eq 1 ] && [ -f "$1" ] || { usage >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
zip=$(realpath "$1")
name=$(basename "$zip")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes one byte at a place of a file.
poke() { printf "\\x$(printf %02x "$3")" | dd of="$1" bs=1 seek=$(($2)) conv=notrunc status=none; }
# The place in the file of the manifest's entry in the resource directory: at the top level
# (its type, 24) or the one below (its number). Each line of `objdump -p` that lists an entry
# starts with the entry's offset in the section, and the section's header gives where that lies.
manifest_entry() {
  local exe=$1 level=$2 at base
  at=$("${tools}objdump" -p "$exe" | awk -v level="$level" '
    /^[0-9a-f]+   Entry: ID: 0x/ { inside = ($4 == "0x000018,"); if (inside && level == "type") { print $1; exit } next }
    inside && /^[0-9a-f]+     Entry: ID: 0x/ { print $1; exit }')
  base=$("${tools}objdump" -h "$exe" | awk '$2 == ".rsrc" { print $6 }')
  [ -n "$at" ] && [ -n "$base" ] || { echo "no manifest entry in $exe" >&2; return 1; }
  echo $((0x$base + 0x$at))
}
# Replaces text in the executable by text of the same length, so nothing else moves.
replace() {
  [ ${#1} -eq ${#2} ] || { echo "replace: '$1' and '$2' differ in length" >&2; return 1; }
  grep -qaF "$1" bubblegrid.exe || { echo "replace: no '$1' in bubblegrid.exe" >&2; return 1; }
  FROM=$1 TO=$2 perl -0777 -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' bubblegrid.exe
}

# try WHAT WANT CHANGE: one broken zip and what the check must say of it (tests/zip_cases.sh).
check=("$here/ports/windows/check.sh" --tools "$tools") check_tag=windows-check
. "$here/tests/zip_cases.sh"

try "the good zip, repacked, passes" "" ":"
try "a file more" "holds 'LICENSE.txt bubblegrid.exe manual.txt readme.txt'" \
  "printf 'x\\r\\n' > readme.txt"
try "the manual with bare LF line endings" "manual.txt has lines that do not end in CR LF" \
  "tr -d '\\r' < manual.txt > m && mv m manual.txt"
# Resource type 24 renumbered 25: the executable as it was before it had a manifest.
try "no manifest" "no manifest resource" \
  "poke bubblegrid.exe \$(manifest_entry bubblegrid.exe type) 25"
try "the manifest as resource number 2" "the manifest resource is number 2, not 1" \
  "poke bubblegrid.exe \$(manifest_entry bubblegrid.exe number) 2"
try "a manifest not per-monitor v2" "dpiAwareness is 'permonitorv1, permonitor', not PerMonitorV2 first" \
  "replace 'PerMonitorV2' 'PerMonitorV1'"
try "a manifest of per-monitor v1 on older Windows" "dpiAware is 'pm', not true" \
  "replace '>true</dpiAware>' '>  pm</dpiAware>'"
try "a manifest without Windows 10 and 11" "names Windows 10 and 11" \
  "replace '8e0f7a12-bfb3' '8e0f7a12-bfb4'"
try "a manifest in another namespace" "dpiAwareness is ''" \
  "replace 'SMI/2016/WindowsSettings' 'SMI/2015/WindowsSettings'"
try "a manifest that is not well-formed" "the manifest is not well-formed XML" \
  "replace '</assembly>' '</assembly!'"

echo "windows-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
