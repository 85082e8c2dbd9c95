// Windows: the joystick driver (winmm), which classic SDL reads pads through, answers for each of
// its slots whether a pad is there. The game asks it as SDL's own scan does, at most once a
// second, and a change in the answers is a pad that came or went.
#include <windows.h>
#include <mmsystem.h>

#include <SDL.h>

#include "platform/devices.h"

namespace {

const Uint32 kEveryMs = 1000;
const UINT kSlots = 16;  // classic SDL's most joysticks on Windows

Uint32 lastAsked = 0;
Uint32 attached = 0;

Uint32 Attached() {
  UINT slots = joyGetNumDevs();
  if (slots > kSlots) {
    slots = kSlots;
  }
  Uint32 found = 0;
  for (UINT i = 0; i < slots; ++i) {
    JOYINFOEX info;
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    if (joyGetPosEx(i, &info) == JOYERR_NOERROR) {
      found |= 1u << i;
    }
  }
  return found;
}

}  // namespace

bool WatchDevices() {
  attached = Attached();
  lastAsked = SDL_GetTicks();
  return true;
}

bool DevicesChanged() {
  const Uint32 now = SDL_GetTicks();
  if (now - lastAsked < kEveryMs) {
    return false;
  }
  lastAsked = now;
  const Uint32 found = Attached();
  const bool changed = found != attached;
  attached = found;
  return changed;
}
