#!/bin/bash
# usage: tools/wine-run.sh WINE PROGRAM [ARG...]
# Runs a Windows test program under wine, as the Windows build's test emulator. wine64 8.0 here
# now and then dies of SIGSEGV as a test program ends, after every test in it has passed (seen
# about once in 1,500 programs, only with other programs running beside it; the cause is not
# known). Such a run is made once more, and its outcome is the one that counts. Any other
# outcome, a failed test among them, stands as it is.
wine=${1:?usage: wine-run.sh WINE PROGRAM [ARG...]}
shift
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$wine" "$@" | tee "$out"
status=${PIPESTATUS[0]}
if [ "$status" -eq 139 ] && grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  echo "wine-run.sh: wine died of SIGSEGV after the tests had passed; running them once more" >&2
  "$wine" "$@"
  status=$?
fi
exit "$status"
