#!/usr/bin/env bash
# The desktop game's footprint as a player notices it, under a real X server: peak memory,
# processor use while nothing happens, and the time to its first window. Run by
# `make bench-footprint`; see --help.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: tools/footprint.sh [options] [GAME...]
  GAME            executables to measure, default build/bubblegrid
  --baseline B    measure an older build first, side by side: B is an executable, or a git
                  revision, which is exported (git archive) and built in build-bench/baseline-SHA/
  --classic       measure each executable on classic SDL 1.2.15 as well (ports/desktop/classic-sdl.sh)
  --screen WxH    the X screen, default 1024x768
  --idle S        seconds over which the idle processor use is taken, default 5
  --runs N        starts for the time to first window, default 5
  --timer FILE    the first-window timer, default build-bench/bench/bubblegrid_first_window
  --window        after the keys, press F11 and measure the game in a window, not full screen
For each executable and library: a fresh Xvfb (depth 24) with matchbox-window-manager, sound on
SDL's dummy driver. The game is started N times to its first window (from just before the
fork until a window is mapped; the median is shown). Then it is started once more and left
alone but for a few keys, each held for 0.3 s so that a tick sees it (xdotool: right, z, down,
z, z: cursor moves and B presses, which select or pop where they can); 2 s later its processor
time (utime + stime in /proc/PID/stat) is taken over the idle seconds, as a share of one core,
thread by thread as well (/proc/PID/task/*/stat). Then Return opens the menu and, 2 s later, the
same is taken with the menu open; then the peak resident memory (VmHWM in /proc/PID/status).
SIGTERM ends it. Prints a Markdown table, and one of the threads of the idle game in play.
EOF
}

baseline='' classic=0 window=0 screen=1024x768 idle=5 runs=5 timer=build-bench/bench/bubblegrid_first_window
games=()
while [ $# -gt 0 ]; do
  case $1 in
    --help) usage; exit 0 ;;
    --baseline) baseline=${2:?--baseline needs a revision or an executable}; shift 2 ;;
    --classic) classic=1; shift ;;
    --window) window=1; shift ;;
    --screen) screen=${2:?--screen needs WxH}; shift 2 ;;
    --idle) idle=${2:?--idle needs seconds}; shift 2 ;;
    --runs) runs=${2:?--runs needs a count}; shift 2 ;;
    --timer) timer=${2:?--timer needs a file}; shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) games+=("$1"); shift ;;
  esac
done
[ ${#games[@]} -gt 0 ] || games=(build/bubblegrid)
[[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "--screen wants WxH, e.g. 1024x768" >&2; exit 2; }
[[ $idle =~ ^[0-9]+$ && $idle -gt 0 && $runs =~ ^[0-9]+$ && $runs -gt 0 ]] ||
  { echo "--idle and --runs want whole numbers above 0" >&2; exit 2; }
[ -x "$timer" ] || { echo "no timer at $timer (make bench-build)" >&2; exit 2; }
for tool in Xvfb matchbox-window-manager xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (make deps-bench)" >&2; exit 2; }
done

tmp=$(mktemp -d)
xvfb='' wm='' timer_pid='' pid=''
stop_x() {
  [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null || true
  [ -z "$timer_pid" ] || wait "$timer_pid" 2>/dev/null || true
  [ -z "$wm" ] || { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  pid='' timer_pid='' wm='' xvfb=''
}
trap 'stop_x; rm -rf "$tmp"' EXIT

# An older revision, built as the release is built, without the tests.
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then
  sha=$(git rev-parse --short "$baseline^{commit}") || { echo "$baseline is neither an executable nor a revision" >&2; exit 2; }
  dir=build-bench/baseline-$sha
  if [ ! -x "$dir/build/bubblegrid" ]; then
    echo "building $baseline ($sha) in $dir/" >&2
    rm -rf "$dir" && mkdir -p "$dir/src"
    git archive "$sha" | tar -x -C "$dir/src"
    cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLEGRID_TESTS=OFF >/dev/null
    cmake --build "$dir/build" -j "$(nproc)" --target bubblegrid >/dev/null
  fi
  baseline=$dir/build/bubblegrid
fi
[ -z "$baseline" ] || games=("$baseline" "${games[@]}")

libraries=("")
[ "$classic" -eq 0 ] || libraries+=("$(ports/desktop/classic-sdl.sh build-bench/classic-sdl)")

# A private X server on a free display, and a window manager on it, ready when it says so.
start_x() {
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$tmp/display")
  for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  # A window manager that finds the display not ready yet gives up at once: start it again.
  for _ in 1 2 3; do
    matchbox-window-manager -use_titlebar no -kbdconfig /dev/null >"$tmp/wm.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  done
  wm=''
  cat "$tmp/wm.log" >&2; echo "the window manager did not start" >&2; exit 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ticks=$(getconf CLK_TCK)
cputime() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }  # utime + stime
# Every thread of the game as "tid name utime+stime", one a line.
threadtimes() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(tr ' ' _ <"$task/comm") $(cputime "${1}/task/${task##*/}")"
  done
}
: >"$tmp/threads"

mode="full screen"
[ "$window" -eq 0 ] || mode=window
echo "| executable | library ($mode, ${screen}) | peak memory | idle processor (${idle} s) | idle, menu open | first window (median of $runs) |"
echo "| --- | --- | ---: | ---: | ---: | ---: |"
for game in "${games[@]}"; do
  [ -x "$game" ] || { echo "$game is not an executable" >&2; exit 2; }
  for lib in "${libraries[@]}"; do
    name=${lib:+classic SDL 1.2.15}
    start_x
    run() { env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ${lib:+LD_LIBRARY_PATH=$lib} "$@"; }

    for _ in $(seq "$runs"); do
      run "$timer" "$game" >>"$tmp/ms" || { echo "$game: no window" >&2; exit 1; }
    done
    first=$(median <"$tmp/ms")
    rm -f "$tmp/ms"

    run "$timer" --wait "$game" >"$tmp/ms" 2>"$tmp/game.log" &
    timer_pid=$!
    for _ in $(seq 100); do [ -s "$tmp/ms" ] && break; sleep 0.1; done
    pid=$(cut -s -d' ' -f2 "$tmp/ms")
    [ -n "$pid" ] || { cat "$tmp/game.log" >&2; echo "$game: no window" >&2; exit 1; }
    for key in Right z Down z z; do xdotool keydown "$key" sleep 0.3 keyup "$key"; done
    [ "$window" -eq 0 ] || xdotool key F11
    sleep 2
    before=$(cputime "$pid")
    threadtimes "$pid" | sort >"$tmp/before"
    sleep "$idle"
    after=$(cputime "$pid")
    threadtimes "$pid" | sort >"$tmp/after"
    # Threads in the order they were started: for classic SDL, which names none, the main
    # thread, SDL's timer thread, then the sound thread.
    join "$tmp/before" "$tmp/after" | awk -v g="$game" -v l="${name:-desktop library}" \
      -v hz="$ticks" -v s="$idle" \
      '{ printf "| `%s` | %s | %d: %s | %.1f %% |\n", g, l, NR, $2, 100 * ($5 - $3) / hz / s }' \
      >>"$tmp/threads"
    xdotool keydown Return sleep 0.3 keyup Return
    sleep 2
    menu_before=$(cputime "$pid")
    sleep "$idle"
    menu_after=$(cputime "$pid")
    hwm=$(sed -n 's/^VmHWM:\s*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
    kill -TERM "$pid"
    status=0
    wait "$timer_pid" || status=$?
    pid='' timer_pid=''
    [ "$status" -eq 0 ] || { cat "$tmp/game.log" >&2; echo "$game ended with status $status" >&2; exit 1; }
    rm -f "$tmp/ms"
    stop_x

    awk -v g="$game" -v l="${name:-desktop library}" -v k="$hwm" -v t="$((after - before))" \
      -v m="$((menu_after - menu_before))" -v hz="$ticks" -v s="$idle" -v f="$first" \
      'BEGIN { printf "| `%s` | %s | %.1f MiB | %.1f %% | %.1f %% | %.0f ms |\n", g, l, k / 1024, 100 * t / hz / s, 100 * m / hz / s, f }'
  done
done
echo
echo "| executable | library | thread | idle processor (${idle} s, in play) |"
echo "| --- | --- | --- | ---: |"
cat "$tmp/threads"
