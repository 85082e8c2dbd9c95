#!/usr/bin/env bash
# Plays the PortMaster port on a stand-in for a device, started by its own Bubblegrid.sh under a
# stand-in control folder: the port's own executable with its bundled SDL 1.2 (sdl12-compat) and
# SDL_mixer, over Debian bookworm's arm64 SDL 2 (the SDK's device/ folder, as the library root of
# qemu-aarch64) and the sysroot's older libstdc++ (bullseye's, GLIBCXX_3.4.28) as the firmware's,
# on an Xvfb screen of its own at each of the screens PortMaster's reviewers try (480 x 320,
# 640 x 480, 720 x 720, 1280 x 720, and 1920 x 1152 beyond them), whose window manager gives the
# game the whole screen, with the keys gptokeyb sends for the firmware's buttons. The port is
# unzipped without the executable's run bit, as some unzippers leave it. What the screen shows is
# read back cell by cell against the game's own drawing (port-picture): the picture must be the
# game's at the largest whole multiple that fits, centred on black, with whole pixels, its score
# digits on the bar's own colour; the arrows must move the cursor, Left Alt (B) must select the
# group under it, and the game must end with status 0 when the launcher stops it, the script
# having done what a port's script does, in order, the run bit restored before the game started.
# It cannot stand in for KMSDRM, a firmware's own SDL 2 and audio, PortMaster's own control.txt,
# or gptokeyb itself.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/portmaster/play.sh [--screens "WxH ..."] --sdk SDK --picture PORT_PICTURE ZIP [SHOTS]
  WxH           the screens to play on, one run each; default 480x320 640x480 720x720 1280x720 1920x1152
  SDK           the stand-in SDK (ports/portmaster/sdk.sh), for bin/qemu-aarch64, device/ and sysroot/
  PORT_PICTURE  the desktop build's port-picture
  ZIP           the port, bubblegrid.zip
  SHOTS         where the screenshots are left, as portmaster-WxH-NAME.png (default: not kept)
Needs Xvfb, matchbox-window-manager, xdotool and ImageMagick. Exits 1 if the port does not play as it must.
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
screens="480x320 640x480 720x720 1280x720 1920x1152"
if [ "${1:-}" = "--screens" ] && [ $# -ge 2 ]; then
  screens=$2
  shift 2
fi
for screen in $screens; do
  [[ "$screen" =~ ^[0-9]+x[0-9]+$ ]] || { usage >&2; exit 2; }
done
[ "${1:-}" = "--sdk" ] && [ "${3:-}" = "--picture" ] && [ $# -ge 5 ] && [ $# -le 6 ] || { usage >&2; exit 2; }
sdk=$(realpath "$2") picture=$(realpath "$4") zip=$(realpath "$5") shots=${6:-}
for tool in Xvfb:xvfb matchbox-window-manager:matchbox-window-manager xdotool:xdotool import:imagemagick convert:imagemagick unzip:unzip; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "portmaster-play: no ${tool%%:*}: install Debian's ${tool#*:}" >&2; exit 2; }
done
[ -z "$shots" ] || mkdir -p "$shots"
# One screen a run, each with an X server of its own.
if [ "$(wc -w <<<"$screens")" -gt 1 ]; then
  for screen in $screens; do
    "$0" --screens "$screen" --sdk "$sdk" --picture "$picture" "$zip" ${shots:+"$shots"} || exit 1
  done
  exit 0
fi
screen=$screens
w=${screen%x*} h=${screen#*x}
# The picture's place, as the game must put it: the largest whole multiple, centred.
scale=1
while [ $((320 * (scale + 1))) -le "$w" ] && [ $((240 * (scale + 1))) -le "$h" ]; do scale=$((scale + 1)); done
place="$(((w - 320 * scale) / 2)) $(((h - 240 * scale) / 2))"

dir=$(mktemp -d)
xvfb='' wm='' game='' script=''
cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null || true
  [ -z "$script" ] || kill "$script" 2>/dev/null || true
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "portmaster-play: FAIL: $screen: $*"
  [ ! -s "$dir/ports/bubblegrid/log.txt" ] || sed 's/^/  log.txt: /' "$dir/ports/bubblegrid/log.txt" | tail -n 20
  exit 1
}
ok() { echo "portmaster-play: ok: $screen: $*"; }

mkdir -p "$dir/ports"
unzip -q "$zip" -d "$dir/ports"
data=$dir/ports/bubblegrid
chmod -x "$data/bubblegrid.aarch64"
# The firmware's libstdc++: the sysroot's, older than the device stand-in's userland would have.
mkdir -p "$dir/firmware"
ln -s "$sdk/sysroot/usr/lib/aarch64-linux-gnu/libstdc++.so.6" "$dir/firmware/libstdc++.so.6"

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
export DISPLAY=":$(cat "$dir/display")"
# A device's display is the game's alone: matchbox, without title bars, gives every window the
# whole screen, as KMSDRM does. Without a window manager, X leaves a full-screen request unheard.
matchbox-window-manager -use_titlebar no -kbdconfig /dev/null >/dev/null 2>&1 &
wm=$!

# The port starts as the launcher starts it: Bubblegrid.sh, run by bash, with a stand-in for
# PortMaster's control folder (found through XDG_DATA_HOME). Its control.txt gives the names the
# script uses, records what the script does, and, as this machine cannot run aarch64 code itself,
# answers the script's ./bubblegrid.aarch64 with the same file run by qemu-aarch64 over the
# device's stand-in libraries, noting whether the file may run. No sound device here: SDL 2's
# dummy driver.
control=$dir/xdg/PortMaster
mkdir -p "$control"
cat > "$control/control.txt" <<CONTROL
directory=${dir#/}
CFW_NAME=standin
DEVICE_ARCH=aarch64
GPTOKEYB="$control/gptokeyb"
ESUDO=
sdl_controllerconfig=
get_controls() { echo get_controls >> "$dir/calls"; }
pm_platform_helper() { echo "pm_platform_helper \$*" >> "$dir/calls"; }
pm_finish() { echo pm_finish >> "$dir/calls"; }
./bubblegrid.aarch64() {
  echo "game \$PWD \$LD_LIBRARY_PATH \$([ -x ./bubblegrid.aarch64 ] && echo runnable)" >> "$dir/calls"
  "$sdk/bin/qemu-aarch64" -L "$sdk/device" -E "LD_LIBRARY_PATH=\$LD_LIBRARY_PATH:$dir/firmware" \
    ./bubblegrid.aarch64 "\$@" &
  echo \$! > "$dir/game.pid"
  wait \$!
  echo "status \$?" >> "$dir/calls"
}
CONTROL
echo 'echo mod >> "'"$dir/calls"'"' > "$control/mod_standin.txt"
printf '#!/bin/sh\necho "gptokeyb $*" >> "%s"\n' "$dir/calls" > "$control/gptokeyb"
chmod +x "$control/gptokeyb"
env -u LD_LIBRARY_PATH XDG_DATA_HOME="$dir/xdg" SDL_AUDIODRIVER=dummy \
  bash "$dir/ports/Bubblegrid.sh" >"$dir/script.log" 2>&1 &
script=$!
for _ in $(seq 100); do [ -s "$dir/game.pid" ] && break; sleep 0.1; done
[ -s "$dir/game.pid" ] || fail "Bubblegrid.sh did not start the game: $(cat "$dir/script.log" "$dir/calls" 2>/dev/null)"
game=$(cat "$dir/game.pid")

# The state the screen shows: cursor, board, selected, group, score (see port-picture).
shot=0
read_screen() {
  shot=$((shot + 1))
  import -window root -depth 8 "$dir/shot.ppm" 2>/dev/null || return 1
  "$picture" "$dir/shot.ppm" > "$dir/state" || return 1
  shown=$(awk '$1 == "scale" { s = $2 } $1 == "place" { p = $2 " " $3 } END { print s, p }' "$dir/state")
  cursor=$(awk '$1 == "cursor" { print $2 }' "$dir/state")
  board=$(awk '$1 == "board" { print $2 }' "$dir/state")
  selected=$(awk '$1 == "selected" { print $2 }' "$dir/state")
  group=$(awk '$1 == "group" { print $2 }' "$dir/state")
  score=$(awk '$1 == "score" { print $2 }' "$dir/state")
}
# Waits until the screen reads and the condition holds; false after about 10 s.
wait_screen() {
  for _ in $(seq 20); do
    kill -0 "$game" 2>/dev/null || fail "the game ended"
    if read_screen && eval "$1"; then
      return 0
    fi
    sleep 0.5
  done
  return 1
}
# A firmware button as gptokeyb sends it: the key held across a 120 ms tick.
press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}
# Leaves the last screenshot in SHOTS as portmaster-WxH-NAME.png.
keep() { [ -z "$shots" ] || convert "$dir/shot.ppm" "$shots/portmaster-$screen-$1.png"; }
bubbles() { local cells=${1//0/}; echo "${#cells}"; }

# The first screen: the game's picture at the largest whole multiple, centred on black, whole
# pixels, every cell one the game draws.
for _ in $(seq 6); do
  wait_screen true && break
done
read_screen || fail "the screen is not the game's picture at a whole multiple: $(cat "$dir/state")"
[ "$shown" = "$scale $place" ] || fail "the picture is at ${shown%% *}x at (${shown#* }), not ${scale}x at ($place)"
ok "the screen is the game's 320 x 240 picture at ${scale}x at ($place) on black, whole pixels; cursor at cell $cursor"
[ "$score" = 0000000 ] || fail "the first screen's score reads $score"
ok "the score shows 0000000 on the bar's own colour"
keep first

# Right and Down move the cursor one cell a tick; the key may span one tick or two.
for key in Right Down; do
  from=$cursor before=$board
  press "$key"
  wait_screen '[ "$cursor" != "$from" ]' || fail "$key did not move the cursor from cell $from"
  c=$((from % 10)) r=$((from / 10)) nc=$((cursor % 10)) nr=$((cursor / 10))
  if [ "$key" = Right ]; then
    step=$(((nc - c + 10) % 10)) same=$((nr == r))
  else
    step=$(((nr - r + 7) % 7)) same=$((nc == c))
  fi
  [ "$same" = 1 ] && [ "$step" -ge 1 ] && [ "$step" -le 2 ] && [ "$board" = "$before" ] ||
    fail "$key moved the cursor from cell $from to $cursor (board $before -> $board)"
  ok "$key moved the cursor from cell $from to cell $cursor"
  keep "$key"
done

# To a bubble with a neighbour of its colour, by the arrows.
target=-1
for cell in $(seq 0 69); do
  colour=${board:cell:1} c=$((cell % 10)) r=$((cell / 10))
  if [ "$colour" != 0 ] && { { [ "$c" -lt 9 ] && [ "${board:cell+1:1}" = "$colour" ]; } ||
      { [ "$r" -lt 6 ] && [ "${board:cell+10:1}" = "$colour" ]; }; }; then
    target=$cell
    break
  fi
done
[ "$target" -ge 0 ] || fail "no bubble on the board has a neighbour of its colour: $board"
for _ in $(seq 40); do
  [ "$cursor" != "$target" ] || break
  from=$cursor
  if [ $((cursor % 10)) != $((target % 10)) ]; then press Right; else press Down; fi
  wait_screen '[ "$cursor" != "$from" ]' || fail "the cursor stopped at cell $from"
done
[ "$cursor" = "$target" ] || fail "the cursor did not reach cell $target"
ok "the arrows brought the cursor to cell $target"

# Left Alt, the firmware's B: selects the group under the cursor; held into a second tick, it
# pops it.
count=$(bubbles "$board") size=$(bubbles "$group")
want_group=$group
press Alt_L
wait_screen '[ "$selected" = "$want_group" ] || [ "$(bubbles "$board")" -eq $((count - size)) ]' ||
  fail "Left Alt neither selected the $size bubbles of cell $target's group nor popped them"
keep b
if [ "$selected" = "$want_group" ]; then
  ok "Left Alt selected the $size bubbles of the group under the cursor"
else
  [ "$((10#$score))" -eq $((size * (size - 1))) ] ||
    fail "popping $size bubbles left the score at $score"
  ok "Left Alt selected and popped the $size bubbles of the group under the cursor, scoring $((10#$score))"
fi

# The launcher's stop: the game ends at once, with status 0, and the script finishes.
kill -TERM "$game"
for _ in $(seq 100); do kill -0 "$script" 2>/dev/null || break; sleep 0.1; done
kill -0 "$script" 2>/dev/null && fail "the game and its script did not end within 10 s of SIGTERM"
game=''
wait "$script" || fail "Bubblegrid.sh ended with status $?: $(cat "$dir/script.log")"
# gptokeyb runs beside the game, so its line may come before the game's or after.
want="mod
get_controls
pm_platform_helper $data/bubblegrid.aarch64
game $data $data/libs.aarch64 runnable
status 0
pm_finish"
[ "$(grep -v '^gptokeyb ' "$dir/calls")" = "$want" ] &&
  [ "$(grep '^gptokeyb ' "$dir/calls")" = "gptokeyb bubblegrid.aarch64 -c ./bubblegrid.gptk" ] ||
  fail "Bubblegrid.sh did, in order: $(paste -sd ';' "$dir/calls")"
[ -f "$data/log.txt" ] || fail "Bubblegrid.sh left no log.txt"
ok "SIGTERM ends the game with status 0; Bubblegrid.sh ran the firmware's files, get_controls,"
ok "  gptokeyb with bubblegrid.gptk, pm_platform_helper, the game from its folder with libs.aarch64"
ok "  and its run bit restored, pm_finish"
