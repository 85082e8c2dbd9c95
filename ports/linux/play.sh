#!/usr/bin/env bash
# Plays the Linux archive as a player would: unpacked into a folder whose path has spaces, started
# through its launcher from another working directory, on Xvfb screens of its own with openbox.
# First the launcher's answers to bad input (no display, a library that will not load, an archive
# unpacked without its run bits, a folder mounted noexec) and its menu entry (--install,
# --uninstall). Then the Steam Deck's 1280 x 800, as gamescope gives it in Game Mode: the game
# full screen at exactly 3x. Then, on 640 x 480, three plays, each reading the board back cell by
# cell against the game's own drawing (port-picture), popping a pair with two clicks and ending
# with a click on Quit game, the launcher's status 0:
#   - on this system as it is: its own SDL 2 must be the one the game runs on;
#   - on this system with its own SDL libraries hidden (a mount namespace binds an empty file
#     over each), started through a link to the launcher: the game must run on the archive's
#     sdl12-compat, SDL_mixer and SDL 2;
#   - in Debian 11's userland without any SDL (the SDK's userland/, in a chroot): the same.
# Where mount namespaces cannot be made (not root, a container that forbids them), the noexec
# case and the last two plays are skipped, saying why. Proves the loading of the bundled libraries on an older and a newer
# userland and the launcher's shell; it cannot stand in for another distribution's own SDL 2,
# gamescope or Steam Input (docs/linux.md).
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/linux/play.sh --sdk SDK --picture PORT_PICTURE ARCHIVE [SHOTS]
  SDK           the Linux SDK (ports/linux/sdk.sh), for its Debian 11 userland/
  PORT_PICTURE  the desktop build's port-picture
  ARCHIVE       bubblegrid-VERSION-linux-x86_64.tar.gz
  SHOTS         where the screenshots are left (default: not kept)
Needs Xvfb, openbox, xdotool, xprop, ImageMagick, unshare and desktop-file-validate. Exits 1 if the
archive does not play as it must.
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
[ "${1:-}" = "--sdk" ] && [ "${3:-}" = "--picture" ] && [ $# -ge 5 ] && [ $# -le 6 ] || { usage >&2; exit 2; }
sdk=$(realpath "$2") picture=$(realpath "$4") archive=$(realpath "$5") shots=${6:-}
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool import:imagemagick convert:imagemagick \
    xprop:x11-utils unshare:util-linux desktop-file-validate:desktop-file-utils; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "linux-play: no ${tool%%:*}: install Debian's ${tool#*:}" >&2; exit 2; }
done
[ -z "$shots" ] || { mkdir -p "$shots" && shots=$(realpath "$shots"); }

dir=$(mktemp -d)
xvfb='' wm='' launcher=''
cleanup() {
  [ -z "$launcher" ] || kill "$launcher" 2>/dev/null || true
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "linux-play: FAIL: $*"
  [ ! -s "$dir/launcher.log" ] || sed 's/^/  launcher: /' "$dir/launcher.log" | tail -n 20
  [ -z "$shots" ] || [ ! -s "$dir/shot.ppm" ] || convert "$dir/shot.ppm" "$shots/linux-failed.png" || true
  exit 1
}
ok() { echo "linux-play: ok: $*"; }

name=$(basename "$archive" .tar.gz)
games="$dir/my games \$HOME's"
mkdir -p "$games" "$dir/elsewhere"
tar -xzf "$archive" -C "$games"
folder=$games/$name
run=$folder/bubblegrid

# run_launcher ENV... -- ARGS: the launcher, from another working directory; its status in
# $status, its standard error in $dir/err.
run_launcher() {
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  status=0
  (cd "$dir/elsewhere" && env "${envs[@]}" "$@") >"$dir/out" 2>"$dir/err" </dev/null || status=$?
}
# expect_error WHAT PATTERN: the last run failed, with one line on standard error matching.
expect_error() {
  [ "$status" -ne 0 ] || fail "$1: the launcher ended with status 0"
  [ "$(wc -l <"$dir/err")" -ge 1 ] && grep -q "^bubblegrid: .*$2" "$dir/err" ||
    fail "$1: standard error does not say it: $(cat "$dir/err")"
  ok "$1: status $status, and on standard error: $(head -n 1 "$dir/err")"
}

# The launcher's bad input, each on a copy of the folder.
run_launcher -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -- "$run"
expect_error "no display" "no display"
cp -a "$folder" "$dir/broken"
: > "$dir/broken/lib/libSDL-1.2.so.0"
run_launcher DISPLAY=:0 -- "$dir/broken/bubblegrid"
expect_error "an empty libSDL-1.2.so.0" "libSDL-1.2.so.0 will not load"
rm -rf "$dir/broken" && cp -a "$folder" "$dir/broken"
chmod -R a-x "$dir/broken/bubblegrid" "$dir/broken/bin/bubblegrid.x86_64"
run_launcher DISPLAY=:0 -- sh "$dir/broken/bubblegrid"
expect_error "unpacked without its run bits" "without its run bits"
rm -rf "$dir/broken"
run_launcher -- "$run" --frobnicate
expect_error "an unknown option" "unknown option --frobnicate"

# The menu entry: written for the player alone, validating, its Exec the launcher's own path
# quoted as desktop entries quote (the folder's path holds spaces, a $ and a quote).
apps=$dir/data/applications
run_launcher XDG_DATA_HOME="$dir/data" -- "$run" --install
entry=$apps/io.github.bubblegrid.desktop
[ "$status" -eq 0 ] && [ -f "$entry" ] || fail "--install: status $status, $(cat "$dir/err")"
desktop-file-validate "$entry" >"$dir/validate" 2>&1 || fail "the installed entry: $(cat "$dir/validate")"
want_exec="Exec=\"$(printf '%s' "$run" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g')\""
[ "$(grep '^Exec=' "$entry")" = "$want_exec" ] || fail "the entry's $(grep '^Exec=' "$entry"), not $want_exec"
[ "$(grep '^Icon=' "$entry")" = "Icon=$folder/bubblegrid.png" ] || fail "the entry's $(grep '^Icon=' "$entry")"
ok "--install wrote $entry, which validates, with Exec and Icon at the folder"
run_launcher XDG_DATA_HOME="$dir/data" -- "$run" --uninstall
[ "$status" -eq 0 ] && [ ! -e "$entry" ] || fail "--uninstall: status $status, $(cat "$dir/err")"
run_launcher XDG_DATA_HOME="$dir/data" -- "$run" --uninstall
[ "$status" -eq 0 ] && grep -q 'no menu entry' "$dir/out" || fail "a second --uninstall: status $status, $(cat "$dir/out" "$dir/err")"
printf '[Desktop Entry]\nType=Application\nName=bubblegrid\nExec=bubblegrid\n' > "$entry"
run_launcher XDG_DATA_HOME="$dir/data" -- "$run" --uninstall
expect_error "--uninstall of an entry it did not write" "not one this launcher wrote"
[ -f "$entry" ] || fail "--uninstall removed an entry it did not write"
ok "--uninstall takes its entry off, says when there is none, and leaves another's alone"

# start_x WxH: an Xvfb screen of that size with openbox on it, as DISPLAY.
start_x() {
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  DISPLAY=":$(cat "$dir/display")"
  export DISPLAY
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # A game started before the window manager runs would have its full-screen request unheard.
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"
}
stop_x() {
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  wm='' xvfb=''
}

# The Steam Deck's screen, 1280 x 800, as gamescope gives it to a game in Game Mode: the game
# must start full screen at exactly 3x, whole pixels, centred at (160, 40). The picture taken
# back to 320 x 240 and shown at 2x must read as the game's board.
start_x 1280x800
(cd "$dir/elsewhere" && exec env SDL_AUDIODRIVER=dummy "$run") >"$dir/launcher.log" 2>&1 &
launcher=$!
deck=''
for _ in $(seq 20); do
  sleep 0.5
  import -window root -depth 8 "$dir/deck.ppm" 2>/dev/null || continue
  # The black around the picture, and the picture's own 3 x 3 blocks, each one colour.
  convert "$dir/deck.ppm" -crop 960x720+160+40 +repage -sample 320x240 "$dir/small.ppm"
  convert "$dir/small.ppm" -sample 960x720 "$dir/big.ppm"
  convert "$dir/deck.ppm" -crop 960x720+160+40 +repage "$dir/crop.ppm"
  differ=$(compare -metric AE "$dir/crop.ppm" "$dir/big.ppm" null: 2>&1 || true)
  outside=$(convert "$dir/deck.ppm" -fill black -draw 'rectangle 160,40 1119,759' -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  convert "$dir/small.ppm" -sample 640x480 "$dir/shot.ppm"
  if [ "$differ" = 0 ] && [ "$outside" = 0 ] && "$picture" "$dir/shot.ppm" > "$dir/state" 2>&1; then
    deck=ok
    break
  fi
done
[ -z "$shots" ] || convert "$dir/deck.ppm" "$shots/linux-deck.png"
[ "$deck" = ok ] || fail "on 1280 x 800 the picture is not the board at 3x at (160, 40): $differ pixels off whole 3x3 blocks, black around it: $outside, $(cat "$dir/state")"
ok "on 1280 x 800 the game starts full screen at 3x, whole pixels, centred at (160, 40), its board readable"
kill -TERM "$launcher"
wait "$launcher" || fail "the launcher ended with status $? after SIGTERM"
launcher=''
stop_x
start_x 640x480

# The state the screen shows: cursor, board, selected, group, score (see port-picture).
read_screen() {
  import -window root -depth 8 "$dir/shot.ppm" 2>/dev/null || return 1
  "$picture" "$dir/shot.ppm" > "$dir/state" 2>&1 || return 1
  board=$(awk '$1 == "board" { print $2 }' "$dir/state")
  selected=$(awk '$1 == "selected" { print $2 }' "$dir/state")
  score=$(awk '$1 == "score" { print $2 }' "$dir/state")
}
# Waits until the screen reads and the condition holds; false after about 10 s.
wait_screen() {
  for _ in $(seq 20); do
    kill -0 "$launcher" 2>/dev/null || fail "the game ended"
    if read_screen && eval "$1"; then
      return 0
    fi
    sleep 0.5
  done
  return 1
}
# A click at the game's point (x, y), the screen showing it at 2x.
click() {
  xdotool mousemove $((2 * $1 + 1)) $((2 * $2 + 1))
  sleep 0.2
  xdotool click 1
}
bubbles() { local cells=${1//0/}; echo "${#cells}"; }
keep() { [ -z "$shots" ] || convert "$dir/shot.ppm" "$shots/$1.png"; }

# play LABEL SDL2: the game that $launcher started must show its board, pop a pair with two
# clicks, and end with Quit game and status 0, on the archive's sdl12-compat and SDL_mixer and
# on the archive's SDL 2 (SDL2 bundled) or the system's (system).
play() {
  local label=$1 sdl2=$2
  wait_screen true || fail "$label: the screen is not the game's picture at 2x: $(cat "$dir/state")"
  [ "$score" = 0000000 ] || fail "$label: the first screen's score reads $score"
  ok "$label: the screen is the game's board at 2x, whole pixels, score 0000000"
  keep "linux-$label-first"
  # A bubble with a neighbour of its colour to the right or below.
  local target=-1 cell colour c r
  for cell in $(seq 0 69); do
    colour=${board:cell:1} c=$((cell % 10)) r=$((cell / 10))
    if [ "$colour" != 0 ] && { { [ "$c" -lt 9 ] && [ "${board:cell+1:1}" = "$colour" ]; } ||
        { [ "$r" -lt 6 ] && [ "${board:cell+10:1}" = "$colour" ]; }; }; then
      target=$cell
      break
    fi
  done
  [ "$target" -ge 0 ] || fail "$label: no bubble has a neighbour of its colour: $board"
  local x=$((32 * (target % 10) + 16)) y=$((32 * (target / 10) + 32)) count
  # shellcheck disable=SC2034  # read by the condition wait_screen evaluates
  count=$(bubbles "$board")
  click "$x" "$y"
  wait_screen '[ "$(bubbles "$selected")" -ge 2 ]' || fail "$label: a click on cell $target selected nothing"
  local size
  size=$(bubbles "$selected")
  click "$x" "$y"
  wait_screen '[ "$(bubbles "$board")" -eq $((count - size)) ]' ||
    fail "$label: a second click on cell $target did not pop its $size bubbles"
  [ "$((10#$score))" -eq $((size * (size - 1))) ] || fail "$label: popping $size bubbles scored $score"
  ok "$label: two clicks on cell $target selected and popped its $size bubbles, scoring $((10#$score))"
  keep "linux-$label-popped"
  # The libraries the game runs on.
  local game maps
  game=$(ps -o pid= --ppid "$launcher" | tr -d ' ' | head -n 1)
  maps=$(cat "/proc/$game/maps" 2>/dev/null || true)
  local loaded
  loaded=$(grep -o '/[^ ]*libSDL[^ ]*' <<<"$maps" | sort -u | paste -sd ' ')
  for lib in libSDL-1.2.so.0 libSDL_mixer-1.2.so.0; do
    grep -qF "/$name/lib/$lib" <<<"$maps" || fail "$label: the game has not loaded the archive's $lib: $loaded"
  done
  if [ "$sdl2" = bundled ]; then
    grep -qF "/$name/lib/sdl2/libSDL2-2.0.so.0" <<<"$maps" || fail "$label: the game has not loaded the archive's SDL 2: $loaded"
    ok "$label: the game runs on the archive's sdl12-compat, SDL_mixer and SDL 2"
  else
    grep -q 'libSDL2-2\.0\.so' <<<"$maps" && ! grep -qF "/$name/lib/sdl2/" <<<"$maps" ||
      fail "$label: the game does not run on the system's SDL 2: $loaded"
    ok "$label: the game runs on the archive's sdl12-compat and SDL_mixer over the system's SDL 2"
  fi
  # The top bar opens the menu; Quit game is its third item.
  click 160 8
  sleep 0.5
  click 160 160
  for _ in $(seq 100); do kill -0 "$launcher" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$launcher" 2>/dev/null && fail "$label: Quit game did not end the game within 10 s"
  local status=0
  wait "$launcher" || status=$?
  launcher=''
  [ "$status" -eq 0 ] || fail "$label: the launcher ended with status $status"
  ok "$label: Quit game ended the game, and the launcher with status 0"
}

# This system as it is: its own SDL 2, where it has one, is preferred.
if { ldconfig -p || /sbin/ldconfig -p; } 2>/dev/null | grep -q 'libSDL2-2\.0\.so\.0 (libc6,x86-64'; then
  (cd "$dir/elsewhere" && exec env SDL_AUDIODRIVER=dummy "$run") >"$dir/launcher.log" 2>&1 &
  launcher=$!
  play system system
else
  echo "linux-play: skipped: the play on this system's own SDL 2: it has none"
fi

# The other plays need mount namespaces.
if ! unshare --mount true 2>"$dir/unshare.err"; then
  echo "linux-play: skipped: the noexec case and the plays with the system's SDL hidden and in Debian 11 need a mount namespace, and unshare --mount says: $(head -n 1 "$dir/unshare.err")"
  exit 0
fi

# A folder on a file system mounted noexec (a card, some /tmp): its files keep their run bits,
# and still cannot run.
mkdir -p "$dir/noexec"
# shellcheck disable=SC2016  # expanded by the inner shell
run_launcher DISPLAY=:0 -- unshare --mount sh -c '
  mount -t tmpfs -o noexec tmpfs "$1" && tar -xzf "$2" -C "$1" || exit 99
  exec sh "$1/$3/bubblegrid"' sh "$dir/noexec" "$archive" "$name"
expect_error "a folder mounted noexec" "mounted noexec"

# This system with its SDL libraries hidden, through a link from another folder.
hide=()
for lib in /lib /usr/lib /usr/local/lib /lib64 /usr/lib64; do
  [ -d "$lib" ] && [ ! -L "$lib" ] || continue
  while IFS= read -r file; do hide+=("$(realpath "$file")"); done < <(find "$lib" -name 'libSDL*.so*' 2>/dev/null)
done
mapfile -t hide < <(printf '%s\n' "${hide[@]}" | sort -u | grep . || true)
: > "$dir/empty"
mkdir -p "$dir/links"
ln -s "$run" "$dir/links/bubblegrid"
# shellcheck disable=SC2016  # expanded by the inner shell
(cd "$dir/elsewhere" && exec env SDL_AUDIODRIVER=dummy unshare --mount sh -c '
  empty=$1 start=$2
  shift 2
  for file in "$@"; do mount --bind "$empty" "$file" || exit 99; done
  exec "$start"' sh "$dir/empty" "$dir/links/bubblegrid" "${hide[@]}") >"$dir/launcher.log" 2>&1 &
launcher=$!
ok "hidden: $(printf '%s\n' "${hide[@]}" | wc -l) SDL files of this system bound over by an empty one"
play hidden bundled

# Debian 11 without SDL: the folder bound into the userland's play/, the X socket beside it.
userland=$sdk/userland
[ -x "$userland/bin/sh" ] || fail "no Debian 11 userland in $userland (ports/linux/sdk.sh)"
! find "$userland" -name 'libSDL*' | grep -q . || fail "the Debian 11 userland holds an SDL"
# shellcheck disable=SC2016  # expanded by the inner shell
(exec unshare --mount sh -c '
  root=$1 games=$2 display=$3 start=$4
  mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
    mount -t tmpfs tmpfs "$root/tmp" && mkdir -p "$root/tmp/.X11-unix" &&
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mount --bind "$games" "$root/play" || exit 99
  cd "$root/tmp" && exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp \
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "/play/$start"' \
  sh "$userland" "$games" "$DISPLAY" "$name/bubblegrid") >"$dir/launcher.log" 2>&1 &
launcher=$!
play debian11 bundled
