#!/bin/bash
# usage: ports/windows/wine-run.sh WINE PROGRAM [ARG...]
# Runs a Windows test program under wine, as the Windows build's test emulator. wine64 8.0 here
# now and then fails a run through no fault of the program's, in one of two ways:
#   - it dies of SIGSEGV as the program ends, after every test in it has passed (about once in
#     1,500 programs, only with other programs running beside it; the cause is not known);
#   - it ends with status 1 before the program starts, having failed to map the shared user data
#     at its fixed address (3 times in about 40,000 starts here; its message is one of the "err"
#     lines WINEDEBUG=-all leaves out). Every program run here is a GoogleTest program, which prints
#     before its first test, or its list of tests, so a failure with nothing printed is this one.
# Such a run is made once more, and its outcome is the one that counts. Any other outcome, a
# failed test among them, stands as it is.
wine=${1:?usage: wine-run.sh WINE PROGRAM [ARG...]}
shift
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$wine" "$@" | tee "$out"
status=${PIPESTATUS[0]}
again=
if [ "$status" -eq 139 ] && grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  again="wine died of SIGSEGV after the tests had passed"
elif [ "$status" -ne 0 ] && [ ! -s "$out" ]; then
  again="wine ended with status $status before the program printed anything"
fi
if [ -n "$again" ]; then
  echo "wine-run.sh: $again; running it once more" >&2
  "$wine" "$@"
  status=$?
fi
exit "$status"
