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

# try WHAT WANT CHANGE: one broken zip and what the check must say of it (tests/zip_cases.sh).
check=("$here/ports/web/check.sh") check_tag=web-check
. "$here/tests/zip_cases.sh"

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
