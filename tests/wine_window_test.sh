#!/bin/sh
# The Windows game under wine in a real window, on an X server of its own with a desktop's window
# manager, played as a player would: the window's title and whole-scale size, a whole-pixel
# picture, F11 and Alt+Enter to full screen and back, a pair popped with the mouse (the score
# changes), the top bar opening the menu and Quit game ending the process with status 0. DPI is
# the screen's scale that wine's registry gives (LogPixels: 96 is 100 %, 144 is 150 %); wine keeps
# the screen's own pixels at every scale, so the window and the picture are the same at each.
#
# usage: wine_window_test.sh GAME.EXE WINE64 WORKDIR [DPI]
# Needs Xvfb, openbox, xdotool, xprop, xwininfo and ImageMagick. WORKDIR gets a wine prefix of its own
# (kept between runs: making one takes seconds) and the screenshots of the last run.
set -eu

if [ "${1:-}" = "--help" ] || [ $# -lt 3 ] || [ $# -gt 4 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  [ "${1:-}" = "--help" ]
  exit
fi
game=$1
wine=$2
work=$3
dpi=${4:-96}
case "$dpi" in
  ''|*[!0-9]*) echo "DPI must be a number, not '$dpi'" >&2; exit 2 ;;
esac
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  SDL_AUDIODRIVER=dummy
# A real window, whatever the suite around it runs with.
unset SDL_VIDEODRIVER
screenW=1280
screenH=1024

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

xserver= manager= game_pid= server_up=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$server_up" ] && WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
  return 0
}
trap cleanup EXIT

# An X server on a display it picks itself, and openbox: title bars, windows at their own size.
rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 ${screenW}x${screenH}x24 -nolisten tcp 3>"$work/display" \
  >/dev/null 2>&1 &
xserver=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable --config-file /dev/null >/dev/null 2>&1 &
manager=$!

# The prefix's server runs throughout, as on a desktop where wine is already up.
mkdir -p "$WINEPREFIX"
wineserver -p || fail "wineserver -p"
server_up=1
[ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot"
# The scale, as Windows' display settings leave it in the user's registry; the game reads it
# when it starts.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1 || fail "setting LogPixels to $dpi"
"$wine" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null | tr -d '\r' |
  grep -Eqi "LogPixels[[:space:]]+REG_DWORD[[:space:]]+0x0*$(printf %x "$dpi")\$" ||
  fail "LogPixels does not read back as $dpi"
echo "LogPixels $dpi"

ms() { date +%s%3N; }
shot() { import -window root "$work/$1.png"; }
# The game's 320 x 240 picture out of a screenshot: one pixel of each scale x scale block.
picture() {
  convert "$work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -sample 320x240 "$work/$1-game.png"
}
# Whether every scale x scale block of the w x h area at (x, y) is of one colour: sampled down
# to one pixel a block and back up, the area is unchanged.
whole_pixel() {
  convert "$work/$1.png" -crop "${4}x${5}+${2}+${3}" +repage "$work/$1-area.png"
  convert "$work/$1-area.png" -sample 320x240 -sample "${4}x${5}!" "$work/$1-blocks.png"
  [ "$(compare -metric AE "$work/$1-area.png" "$work/$1-blocks.png" null: 2>&1)" = "0" ]
}
# How many pixels differ between the same piece of two game pictures.
differing() {
  rc=0
  count=$(compare -metric AE "$work/$1-game.png[${5}x${6}+${3}+${4}]" \
    "$work/$2-game.png[${5}x${6}+${3}+${4}]" null: 2>&1) || rc=$?
  [ "$rc" -le 1 ] || fail "compare $1 and $2: $count"
  echo "$count"
}
# Where the window's inside lies on the screen (xwininfo: xdotool's place is off by the frame).
geometry() {
  info=$(xwininfo -id "$window")
  winX=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  winY=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  winW=$(echo "$info" | sed -n 's/.*Width: *//p')
  winH=$(echo "$info" | sed -n 's/.*Height: *//p')
}
hold() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}
# Waits until the window has this size.
wait_size() {
  for _ in $(seq 50); do
    geometry
    [ "$winW" = "$1" ] && [ "$winH" = "$2" ] && sleep 0.5 && return 0
    sleep 0.1
  done
  return 1
}
click() {  # at a point of the game's picture
  xdotool mousemove $((winX + scale * $1 + scale / 2)) $((winY + scale * $2 + scale / 2))
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

start=$(ms)
"$wine" "$game" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name '^bubblegrid$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
  sleep 0.05
done
[ -n "$window" ] || fail "no window titled bubblegrid"
echo "window after $(($(ms) - start)) ms"
xprop -id "$window" WM_NAME | grep -q '"bubblegrid"' || fail "title: $(xprop -id "$window" WM_NAME)"

# A window at the largest whole scale of 320 x 240 that fits beside the title bar: 3 here.
wait_size 960 720 || fail "window is ${winW}x${winH}, not 960x720"
scale=3
shot window
whole_pixel window "$winX" "$winY" "$winW" "$winH" || fail "the window's picture is not whole-pixel"
picture window "$winX" "$winY" "$winW" "$winH"

# Full screen and back: F11 there, Alt+Enter back, the picture whole and whole-pixel throughout.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
hold F11
wait_size $screenW $screenH || fail "after F11 the window is ${winW}x${winH}, not the screen's size"
shot full
# 1280 x 1024 holds the picture four times, 32 px of black above and below.
whole_pixel full 0 32 1280 960 || fail "the full-screen picture is not whole-pixel at scale 4"
picture full 0 32 1280 960
[ "$(differing window full 0 0 320 240)" = "0" ] || fail "full screen shows another picture"
[ "$(convert "$work/full.png" -crop 1280x32+0+0 -format '%[fx:maxima]' info:)" = "0" ] \
  || fail "the band above the full-screen picture is not black"
hold alt+Return
wait_size 960 720 || fail "after Alt+Enter the window is ${winW}x${winH}, not 960x720"
shot back
whole_pixel back "$winX" "$winY" "$winW" "$winH" || fail "back in a window, not whole-pixel"

# A pair popped with the mouse: the colours of the board read from the picture, at a point of
# each bubble's body that only its colour decides.
colours=$(convert "$work/window-game.png" -format "$(
  for r in 0 1 2 3 4 5 6; do for c in 0 1 2 3 4 5 6 7 8 9; do
    printf '%%[pixel:p{%d,%d}] ' $((32 * c + 8)) $((32 * r + 32)); done; echo; done)" info:)
pair=$(echo "$colours" | awk '{
  for (c = 1; c <= 10; ++c) cell[c - 1, NR - 1] = $c
} END {
  for (r = 0; r < 7; ++r) for (c = 0; c < 10; ++c) {
    if (c < 9 && cell[c, r] == cell[c + 1, r]) { print c, r; exit }
    if (r < 6 && cell[c, r] == cell[c, r + 1]) { print c, r; exit }
  }
}')
[ -n "$pair" ] || fail "no pair on the board"
set -- $pair
click $((32 * $1 + 16)) $((32 * $2 + 32))
click $((32 * $1 + 16)) $((32 * $2 + 32))
sleep 0.5
shot popped
picture popped "$winX" "$winY" "$winW" "$winH"
[ "$(differing window popped 220 0 100 16)" != "0" ] || fail "the score did not change"

# The top bar opens the menu; Quit game ends the process with status 0.
click 160 8
sleep 0.3
shot menu
picture menu "$winX" "$winY" "$winW" "$winH"
[ "$(differing popped menu 110 86 100 90)" != "0" ] || fail "no menu after a click on the top bar"
click 160 160
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" = 0 ] || fail "Quit game ended with status $status"
echo "passed"
