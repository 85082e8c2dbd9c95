# The plain-text manual that travels with a handheld package, one per device, from the one text
# dist/manual.txt.in: how to play, that device's buttons, the version. Narrow lines, since the
# firmwares' viewers show it on a 320-pixel screen.
#   bubblegrid_manual(gp2x|opk|portmaster OUT)  writes the manual to OUT at configure time

function(bubblegrid_manual device out)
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
    set(MANUAL_BUTTONS
"  D-pad       move the cursor
  B           select, pop; menu choice
  X           cancel a selection
  Start       open and close the menu
  Select      menu choice
  A, Y, L, R  nothing

Volume and power are the system's.")
  elseif(device STREQUAL "portmaster")
    set(MANUAL_DEVICE "PortMaster")
    set(MANUAL_LICENCE "licenses/bubblegrid.txt
beside this manual.")
    set(MANUAL_MOVE "D-pad")
    set(MANUAL_QUIT "returns to the firmware")
    set(MANUAL_BUTTONS
"  D-pad       move the cursor
  B           select, pop; menu choice
  X           cancel a selection
  Start       open and close the menu
  Select      menu choice
  A, Y, L, R  nothing

Select and Start held together quit
the game. Volume and power are the
system's.")
  else()
    message(FATAL_ERROR "bubblegrid_manual: no device '${device}'")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/dist/manual.txt.in ${out} @ONLY NEWLINE_STYLE UNIX)
endfunction()
