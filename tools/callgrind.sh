#!/usr/bin/env bash
# Counts the instructions of each benchmark case under callgrind. The runner executes N runs of
# one case; callgrind collects only inside RunCase, so start-up and the restoring between runs
# stay out of the count. Prints a Markdown table: instructions per run, the part spent in the
# present (SDL_UpdateRect), and the share of the handheld's tick budget -- 120 ms at 200 MHz,
# 24 million cycles -- if every instruction took one cycle. That share is an estimate from an
# x86-64 build, not a measurement on the handheld.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: tools/callgrind.sh [--runs N] [--out DIR] [RUNNER]
  RUNNER    the case runner, default build-bench/bench/bubblegrid_runs (make bench-build)
  --runs N  runs per case, default 20
  --out DIR keep the callgrind files in DIR (default: a temporary folder, removed at the end)
The SDL library is the one the dynamic linker finds: set LD_LIBRARY_PATH to count against
another (make bench-callgrind does both the desktop library and classic SDL 1.2.15).
USAGE
}

runs=20
out=""
runner=build-bench/bench/bubblegrid_runs
while [ $# -gt 0 ]; do
  case "$1" in
    --help) usage; exit 0 ;;
    --runs) runs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) runner=$1; shift ;;
  esac
done
[ -x "$runner" ] || { echo "no runner at $runner (make bench-build)" >&2; exit 1; }
if [ -z "$out" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
sdl=$(ldd "$runner" | awk '/libSDL-1\.2/ { print $3 }')
echo "SDL library: $(readlink -f "$sdl"), $runs runs per case"
echo
echo "| case | instructions per run | of which SDL_UpdateRect | share of 24 M cycles | share without the present |"
echo "| --- | ---: | ---: | ---: | ---: |"
for name in $("$runner" --list); do
  file="$out/$name.callgrind"
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='RunCase*' \
    --callgrind-out-file="$file" "$runner" "$name" "$runs" >"$out/$name.log" 2>&1 ||
    { cat "$out/$name.log" >&2; exit 1; }
  total=$(awk '/^totals:/ { print $2 }' "$file")
  present=$(callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$file" |
    awk '/:SDL_UpdateRect / && !seen { gsub(",", "", $1); print $1; seen = 1 }')
  awk -v name="$name" -v runs="$runs" -v total="$total" -v present="${present:-0}" '
    function grouped(n,   s) {
      s = sprintf("%.0f", n)
      while (s ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]($|,)/, ",&", s)
      return s
    }
    BEGIN {
      budget = 24e6
      per = total / runs; shown = present / runs
      printf "| %s | %s | %s | %.1f %% | %.1f %% |\n", name, grouped(per), grouped(shown),
        100 * per / budget, 100 * (per - shown) / budget
    }'
done
