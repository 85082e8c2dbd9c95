#!/usr/bin/env bash
# The case runner of the tests that break a good package zip one way each and run the package's
# check on it (tests/windows_check_test.sh, tests/web/web_check_test.sh). Sourced after the test
# has set zip (the good zip), name (its file name), work (a scratch folder), check (the check's
# command, to which the broken zip's path is added) and check_tag (the word that starts the
# check's own lines). It gives:
#   try WHAT WANT CHANGE  unpacks the good zip into a fresh folder, runs CHANGE there, packs it
#                         under the same name and runs the check, which must fail with WANT in
#                         its message (or pass, for an empty WANT); counts it in passed or failed
# shellcheck disable=SC2154  # zip, name, work, check and check_tag are the test's

passed=0
failed=0
try() {
  local what=$1 want=$2 change=$3
  rm -rf "$work/zip" "$work/out"
  mkdir -p "$work/zip" "$work/out"
  (cd "$work/zip" && unzip -q "$zip" && eval "$change" &&
    cmake -E tar cf "$work/out/$name" --format=zip -- *)
  local out rc=0
  out=$("${check[@]}" "$work/out/$name" 2>&1) || rc=$?
  if { [ -z "$want" ] && [ $rc -eq 0 ]; } || { [ -n "$want" ] && [ $rc -ne 0 ] && grep -qF -- "$want" <<<"$out"; }; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAIL: $what (exit $rc, wanted \"${want:-a pass}\"):"
    grep "$check_tag" <<<"$out" | sed 's/^/  /'
  fi
}
