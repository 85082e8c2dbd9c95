#!/bin/bash
# bubblegrid for PortMaster: the firmware's control folder gives the device's settings and
# gptokeyb, which turns the buttons into the keys the game reads (bubblegrid.gptk). Written in
# POSIX sh; bash runs it because the firmwares' control.txt is written for bash.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

. "$controlfolder/control.txt"
# The firmware's own additions, where it has them.
[ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && . "$controlfolder/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/bubblegrid"
cd "$GAMEDIR" || exit 1
exec > "$GAMEDIR/log.txt" 2>&1

# The port's own SDL 1.2 (sdl12-compat, over the firmware's SDL 2) and SDL_mixer.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# sdl12-compat scales the 320 x 240 picture to the screen: nearest keeps the pixels crisp. The
# player's own setting wins.
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"

# gptokeyb ends the game on Select + Start, its own hot key.
$GPTOKEYB "bubblegrid.${DEVICE_ARCH}" -c "./bubblegrid.gptk" &
# Newer PortMaster releases prepare the firmware for the game here.
command -v pm_platform_helper >/dev/null && pm_platform_helper "$GAMEDIR/bubblegrid.${DEVICE_ARCH}"
"./bubblegrid.${DEVICE_ARCH}"

pm_finish
