#!/usr/bin/env bash
# ports/web/check.sh against zips that break one of game sites' rules each, made from a good zip:
# each must fail, naming the rule, and the good one repacked must pass.
#   tests/web/web_check_test.sh ZIP
set -euo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: tests/web/web_check_test.sh ZIP" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")
name=$(basename "$zip")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
# Unpacks the good zip into a fresh folder, lets `change` break it, packs it under the same name
# and runs the check, which must fail with `want` in its message (or pass, for an empty `want`).
try() {
  local what=$1 want=$2 change=$3
  rm -rf "$work/page" "$work/out"
  mkdir -p "$work/page" "$work/out"
  (cd "$work/page" && unzip -q "$zip" && eval "$change" &&
    cmake -E tar cf "$work/out/$name" --format=zip -- *)
  local out rc=0
  out=$("$here/ports/web/check.sh" "$work/out/$name" 2>&1) || rc=$?
  if { [ -z "$want" ] && [ $rc -eq 0 ]; } || { [ -n "$want" ] && [ $rc -ne 0 ] && grep -qF -- "$want" <<<"$out"; }; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAIL: $what (exit $rc, wanted \"${want:-a pass}\"):"
    grep 'web-check' <<<"$out" | sed 's/^/  /'
  fi
}

try "the good zip, repacked, passes" "" ":"
try "index.html only in a folder" "no index.html at its root" \
  "mkdir game && mv ./*.* game/"
try "1,001 files" "the zip holds 1001 files" \
  "n=\$((1001 - \$(ls | wc -l))) && mkdir extra && for i in \$(seq \$n); do : > extra/\$i.txt; done"
try "a path of 241 characters" "paths over 240 characters" \
  "mkdir -p docs && : > docs/\$(printf 'a%.0s' \$(seq 236))"
try "a link in another case than its file" "index.html links icon-32.png, but the file is Icon-32.png" \
  "mv icon-32.png Icon-32.png"
try "a worker's file in another case" "sw.js links manual.txt, but the file is Manual.txt" \
  "mv manual.txt Manual.txt"
try "two files that differ only in case" "files whose names differ only in case: index.html" \
  "cp index.html INDEX.html"

echo "web-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
