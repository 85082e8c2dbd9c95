# The plain-text manual that travels with a handheld package, one per device, from the one text
# ports/common/manual.txt.in: how to play, that device's buttons, the version. Narrow lines, since
# the firmwares' viewers show it on a 320-pixel screen. The Windows package carries it too, with
# Windows' line endings so that Notepad shows it whole. The browser's package carries it as well.
#   bubblegrid_manual(gp2x|opk|portmaster|windows|web|linux OUT)  writes the manual to OUT at configure
#   time

function(bubblegrid_manual device out)
  # OpenDingux, RetroFW and PortMaster's firmwares give the same buttons.
  set(firmware_buttons "  D-pad       move the cursor
  B           select, pop; menu choice
  X           cancel a selection
  Start       open and close the menu
  Select      menu choice
  A, Y, L, R  nothing")
  # The Linux archive and the browser take the keys, the mouse and touch alike; the window keys
  # that follow differ.
  set(pointer_keys "The keys, the mouse, a touchscreen
and a gamepad stand for the
console's buttons:

  Arrows, keypad   move the cursor
  Z, Space         B: select, pop;
                   menu choice
  left click, tap  B where it lands
  X, Backspace,
  right click      X: cancel
  Return, Escape,
  click the top    Start: the menu
  Tab              Select
  + and -, wheel   sound volume")
  set(MANUAL_LICENCE "LICENSE.txt beside
this manual.")
  if(device STREQUAL "gp2x")
    set(MANUAL_DEVICE "the GP2X")
    set(MANUAL_MOVE "stick")
    set(MANUAL_QUIT "returns to the menu")
    set(MANUAL_BUTTONS
"  Stick       move the cursor
  B           select, pop; menu choice
  X           cancel a selection
  Start       open and close the menu
  Select      menu choice
  Vol + / -   sound volume
  A, Y, L, R  nothing")
  elseif(device STREQUAL "opk")
    set(MANUAL_DEVICE "OpenDingux and RetroFW")
    set(MANUAL_MOVE "D-pad")
    set(MANUAL_QUIT "returns to the launcher")
    set(MANUAL_BUTTONS "${firmware_buttons}

Volume and power are the system's.")
  elseif(device STREQUAL "portmaster")
    set(MANUAL_DEVICE "PortMaster")
    set(MANUAL_LICENCE "licenses/bubblegrid.txt
beside this manual.")
    set(MANUAL_MOVE "D-pad")
    set(MANUAL_QUIT "returns to the firmware")
    set(MANUAL_BUTTONS "${firmware_buttons}

Select and Start held together quit
the game. Volume and power are the
system's.")
  elseif(device STREQUAL "windows")
    set(MANUAL_DEVICE "Windows")
    set(MANUAL_MOVE "arrow keys")
    set(MANUAL_QUIT "ends the game")
    set(MANUAL_BUTTONS
"The keys, the mouse and a gamepad
stand for the console's buttons:

  Arrows, keypad   move the cursor
  Z, Space         B: select, pop;
                   menu choice
  left click       B where it lands
  X, Backspace,
  right click      X: cancel
  Return, Escape,
  click the top    Start: the menu
  Tab              Select
  + and -, wheel   sound volume
  F11, Alt+Enter   full screen and
                   back

A gamepad: D-pad or left stick to
move, south button B, east button X,
Start and Back as Start and Select,
the shoulders for the volume.

THE WINDOW

The game starts in a window as large
as the desktop has room for, at a
whole multiple of its 320 x 240
pixels, so they stay square and
sharp. Full screen keeps the
desktop's resolution and centres the
picture on black. Clicks on the
black border do nothing.

Closing the window quits, as Quit
game does.

NO SOUND DEVICE?

The game then shows why and stops.
To play without sound, start it from
a command prompt with:

  set SDL_AUDIODRIVER=dummy
  bubblegrid.exe")
  elseif(device STREQUAL "linux")
    set(MANUAL_DEVICE "Linux (the archive)")
    set(MANUAL_LICENCE "licenses/bubblegrid.txt
beside this manual.")
    set(MANUAL_MOVE "arrow keys")
    set(MANUAL_QUIT "ends the game")
    set(MANUAL_BUTTONS
"${pointer_keys}
  F11, Alt+Enter   window and full
                   screen

A gamepad (the Steam Deck's too):
D-pad or left stick to move, A
(south) B, B (east) X, Start and
Back as Start and Select, the
shoulders for the volume.

STARTING IT

Run ./bubblegrid in this folder, from
anywhere. ./bubblegrid --install adds
it to your applications menu, and
./bubblegrid --uninstall takes it off.

The game starts full screen, its
picture the largest whole multiple
of 320 x 240 that fits, centred on
black.")
  elseif(device STREQUAL "web")
    set(MANUAL_DEVICE "the browser")
    set(MANUAL_LICENCE "LICENSE.txt beside
this manual; the libraries' licences
are the LICENSE.*.txt files.")
    set(MANUAL_MOVE "arrow keys")
    set(MANUAL_QUIT "ends the game; the
             page offers Play again")
    set(MANUAL_BUTTONS
"${pointer_keys}
  Alt+Enter        full screen and
                   back (Escape
                   leaves it too)

F11 is the browser's own full
screen.

A tap is a click: the first tap on a
group selects it, the second pops it.

A gamepad in the browser's standard
layout: D-pad or left stick to move,
A (south) B, B (east) X, Start and
Back as Start and Select, the
shoulders for the volume. The
browser shows a pad to the page only
once one of its buttons is pressed
there; the game looks for it when it
starts, so press a pad button, then
reload or choose Play again.

THE PAGE

The picture is the largest whole
multiple of 320 x 240 device pixels
that fits the window, centred on
black, so its pixels stay square and
sharp on every screen.

Browsers start sound only after a
click, tap or key on the page: the
first one starts it.

The page works offline once it has
been opened, and it can be installed
as an app from the browser's menu.")
  else()
    message(FATAL_ERROR "bubblegrid_manual: no device '${device}'")
  endif()
  if(NOT device STREQUAL "windows")
    configure_file(${CMAKE_SOURCE_DIR}/ports/common/manual.txt.in ${out} @ONLY NEWLINE_STYLE UNIX)
    return()
  endif()
  # NEWLINE_STYLE would leave the lines of the values above with bare LF: every line is ended
  # here, and the file written only when it changes.
  configure_file(${CMAKE_SOURCE_DIR}/ports/common/manual.txt.in ${out}.lf @ONLY NEWLINE_STYLE UNIX)
  file(READ ${out}.lf text)
  string(REPLACE "\n" "\r\n" text "${text}")
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()
endfunction()
