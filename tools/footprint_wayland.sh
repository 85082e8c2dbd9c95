#!/usr/bin/env bash
# The desktop game's footprint on a Wayland session, as a window of Wayland's own beside one
# through XWayland: peak memory, processor use while nothing happens, and the time to its first
# window, under sway headless. Run by `make bench-footprint-wayland`; see --help.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: tools/footprint_wayland.sh [options] [GAME]
  GAME            the executable to measure, default build/bubblegrid
  --output WxH    sway's one output, default 1920x1080
  --scale S       its scale, default 1
  --idle S        seconds over which the idle processor use is taken, default 5
  --runs N        starts for the time to first window, default 5
A fresh sway, headless and drawing with pixman (WLR_RENDERER=pixman: no GPU), run as `nobody`
where this runs as root (sway is not meant to run as root); sound on SDL's dummy driver. The
game is started twice over: as it picks its driver itself on a Wayland session (a window of
Wayland's own), and with SDL_VIDEODRIVER=x11 (through XWayland). Each is started N times to
its first window (from just before the start until sway announces the window on its IPC
socket; the median is shown), then once more and left alone but for a few keys, each held for
0.3 s (wtype: right, z, down, z, z); 2 s later its processor time (utime + stime in
/proc/PID/stat) is taken over the idle seconds, as a share of one core; then the peak resident
memory (VmHWM). SIGTERM ends it, and it must end with status 0. Prints a Markdown table.
EOF
}

output=1920x1080 scale=1 idle=5 runs=5 game=build/bubblegrid
while [ $# -gt 0 ]; do
  case $1 in
    --help) usage; exit 0 ;;
    --output) output=${2:?--output needs WxH}; shift 2 ;;
    --scale) scale=${2:?--scale needs a number}; shift 2 ;;
    --idle) idle=${2:?--idle needs seconds}; shift 2 ;;
    --runs) runs=${2:?--runs needs a count}; shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) game=$1; shift ;;
  esac
done
[[ $output =~ ^[0-9]+x[0-9]+$ ]] || { echo "--output wants WxH, e.g. 1920x1080" >&2; exit 2; }
[[ $scale =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "--scale wants a number, e.g. 1.5" >&2; exit 2; }
[[ $idle =~ ^[0-9]+$ && $idle -gt 0 && $runs =~ ^[0-9]+$ && $runs -gt 0 ]] ||
  { echo "--idle and --runs want whole numbers above 0" >&2; exit 2; }
[ -x "$game" ] || { echo "$game is not an executable" >&2; exit 2; }
for tool in sway swaymsg wtype Xwayland xhost; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (make deps-bench)" >&2; exit 2; }
done
game=$(realpath "$game")

tmp=$(mktemp -d)
user=$(id -un)
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$tmp"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
sway_pid='' pid=''
stop() {
  [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null || true
  [ -z "$sway_pid" ] || { kill -TERM -- "-$sway_pid" 2>/dev/null || true; wait "$sway_pid" 2>/dev/null || true; }
  rm -rf "$tmp"
}
trap stop EXIT

cat >"$tmp/config" <<EOF
output * mode --custom $output scale $scale
xwayland enable
exec xhost +si:localuser:$user && echo "\$WAYLAND_DISPLAY \$DISPLAY" > $tmp/started.new && mv $tmp/started.new $tmp/started
EOF
setsid env -i PATH="$PATH" HOME="$tmp" XDG_RUNTIME_DIR="$tmp" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$tmp/config" \
  >"$tmp/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 200); do [ -s "$tmp/started" ] && break; sleep 0.1; done
[ -s "$tmp/started" ] || { tail -n 5 "$tmp/sway.log" >&2; echo "sway did not start" >&2; exit 1; }
read -r wayland display <"$tmp/started"
export XDG_RUNTIME_DIR=$tmp WAYLAND_DISPLAY=$wayland DISPLAY=$display
sock=$(ls "$tmp"/sway-ipc.*.sock)
sway() { swaymsg -s "$sock" "$@"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ticks=$(getconf CLK_TCK)
cputime() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }  # utime + stime
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the game (its pid in $pid) and waits for sway to announce its window; the time taken.
start_game() {
  sway -t subscribe '["window"]' >"$tmp/event" 2>&1 &
  local watcher=$!
  sleep 0.2  # subscribed before the window can come
  local t0
  t0=$(now_ms)
  env "$@" SDL_AUDIODRIVER=dummy "$game" >"$tmp/game.log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do kill -0 "$watcher" 2>/dev/null || break; sleep 0.005; done
  local t1
  t1=$(now_ms)
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  grep -q '"change": "new"' "$tmp/event" || { cat "$tmp/game.log" >&2; echo "$game: no window" >&2; exit 1; }
  echo $((t1 - t0))
}

end_game() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=''
  [ "$status" -eq 0 ] || { cat "$tmp/game.log" >&2; echo "$game ended with status $status" >&2; exit 1; }
}

echo "| window (sway ${output} at ${scale}) | peak memory | idle processor (${idle} s) | first window (median of $runs) |"
echo "| --- | ---: | ---: | ---: |"
for how in wayland x11; do
  if [ "$how" = wayland ]; then
    what="Wayland's own" driver=(-u SDL_VIDEODRIVER)
  else
    what=XWayland driver=(SDL_VIDEODRIVER=x11)
  fi
  : >"$tmp/ms"
  for _ in $(seq "$runs"); do
    start_game "${driver[@]}" >>"$tmp/ms"
    end_game
  done
  first=$(median <"$tmp/ms")
  start_game "${driver[@]}" >/dev/null
  sleep 1
  sway "[pid=$pid] focus" >/dev/null
  for key in Right z Down z z; do wtype -s 200 -P "$key" -s 300 -p "$key"; done
  sleep 2
  before=$(cputime "$pid")
  sleep "$idle"
  after=$(cputime "$pid")
  hwm=$(sed -n 's/^VmHWM:\s*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
  end_game
  awk -v w="$what" -v k="$hwm" -v t="$((after - before))" -v hz="$ticks" -v s="$idle" -v f="$first" \
    'BEGIN { printf "| %s | %.1f MiB | %.1f %% | %.0f ms |\n", w, k / 1024, 100 * t / hz / s, f }'
done
