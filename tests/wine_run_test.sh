#!/bin/bash
# ports/windows/wine-run.sh with a stand-in for wine: only a SIGSEGV after passing tests, or a
# failure before anything was printed, runs again.
run=${1:?usage: wine_run_test.sh WINE_RUN}
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# The stand-in prints its first line (nothing if it is empty), then ends as its second says; from
# its second start on, it prints and ends as the third and fourth say.
cat > "$dir/wine" <<'STANDIN'
#!/bin/bash
n=$(cat "$STANDIN_DIR/starts" 2>/dev/null || echo 0); echo $((n + 1)) > "$STANDIN_DIR/starts"
if [ "$n" -eq 0 ]; then line=$1 end=$2; else line=$3 end=$4; fi
[ -n "$line" ] && echo "$line"
[ "$end" = segv ] && kill -SEGV $$
exit "$end"
STANDIN
chmod +x "$dir/wine"
export STANDIN_DIR=$dir
failures=0
# first line | first end | later line | later end | status wanted | starts wanted
while IFS='|' read -r line1 end1 line2 end2 want starts; do
  rm -f "$dir/starts"
  "$run" "$dir/wine" "$line1" "$end1" "$line2" "$end2" > "$dir/out" 2> "$dir/err"
  got=$?
  if [ "$got" != "$want" ] || [ "$(cat "$dir/starts")" != "$starts" ]; then
    echo "FAILED: '$line1' ending $end1: status $got (wanted $want), $(cat "$dir/starts") starts (wanted $starts)"
    failures=$((failures + 1))
  elif [ -n "$line1" ] && ! grep -qxF "$line1" "$dir/out"; then
    echo "FAILED: '$line1' ending $end1: its output was not passed on"
    failures=$((failures + 1))
  fi
done <<'CASES'
[  PASSED  ] 3 tests.|segv|[  PASSED  ] 3 tests.|0|0|2
[  PASSED  ] 3 tests.|segv|[  FAILED  ] 1 test|1|1|2
[  PASSED  ] 3 tests.|segv|[  PASSED  ] 3 tests.|segv|139|2
[  FAILED  ] 1 test, listed below:|segv|[  PASSED  ] 3 tests.|0|139|1
[  PASSED  ] 3 tests.|0|x|0|0|1
[  FAILED  ] 1 test, listed below:|1|[  PASSED  ] 3 tests.|0|1|1
Segmentation fault before any test|segv|[  PASSED  ] 3 tests.|0|139|1
|1|[  PASSED  ] 3 tests.|0|0|2
|1||1|1|2
|segv|[  FAILED  ] 1 test|1|1|2
|0|[  PASSED  ] 3 tests.|0|0|1
CASES
[ "$failures" -eq 0 ] && echo "all cases as wanted"
exit "$failures"
