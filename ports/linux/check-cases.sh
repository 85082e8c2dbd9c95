#!/usr/bin/env bash
# Broken copies of the Linux archive must fail ports/linux/check.sh, each with the line that names
# what is wrong: the launcher unpacked without its run bit, a licence left out, a library that is
# not an ELF file, a file outside the one folder, and a glibc ceiling below what the files need.
set -euo pipefail
usage() { echo "usage: ports/linux/check-cases.sh ARCHIVE   (a good archive, which check.sh passes)"; }
[ "${1:-}" = "--help" ] && { usage; exit 0; }
[ $# -eq 1 ] || { usage >&2; exit 2; }
archive=$(realpath "$1")
check=$(dirname "$(realpath "$0")")/check.sh
name=$(basename "$archive" .tar.gz)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# case NAME 'CHANGE' 'FAIL LINE PATTERN' [CHECK OPTIONS...]: CHANGE runs in a fresh copy of
# the folder's parent; the repacked archive must fail, printing a line that matches.
failed=0
case_() {
  local label=$1 change=$2 want=$3
  shift 3
  rm -rf "$dir/work" && mkdir -p "$dir/work/out"
  tar -xzf "$archive" -C "$dir/work"
  (cd "$dir/work" && eval "$change")
  (cd "$dir/work" && find . -mindepth 1 -maxdepth 1 ! -name out -printf '%P\n' |
    tar --sort=name -czf "out/$name.tar.gz" -T -)
  local out
  if out=$("$check" "$@" "$dir/work/out/$name.tar.gz" 2>&1); then
    echo "linux-check-cases: FAIL: $label: the check passed"
    failed=1
  elif ! grep -qE "^linux-check: FAIL: $want" <<<"$out" && ! grep -qE "^  > $want" <<<"$out"; then
    echo "$out" | grep -E 'FAIL|^  [<>]' | sed 's/^/  /'
    echo "linux-check-cases: FAIL: $label: no line matching '$want'"
    failed=1
  else
    echo "linux-check-cases: ok: $label fails the check"
  fi
}
case_ "the launcher without its run bit" "chmod a-x '$name/bubblegrid'" 'bubblegrid -rw-r--r--'
case_ "SDL 2's licence left out" "rm '$name/licenses/SDL2.txt'" 'licenses/ lacks SDL2.txt'
case_ "a library that is not an ELF file" "echo broken > '$name/lib/libSDL-1.2.so.0'" \
  'lib/libSDL-1.2.so.0 is not an ELF file'
case_ "a file outside the folder" "echo stray > README.txt" 'OUTSIDE:README.txt'
case_ "a ceiling below the floor" ":" \
  '[^ ]+ needs glibc 2\.17, above the ceiling 2\.16: .*@GLIBC_2\.17' --glibc-ceiling 2.16
exit "$failed"
