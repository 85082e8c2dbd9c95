// The desktop pad's events, turned into the console button events they stand for where events
// arrive, so the mapper and the tick see exactly what the console's stick and buttons give.
#include "app/app.h"
#include "input/buttons.h"
#include "platform/platform.h"

Sint16 padIndex = -1;

namespace {

// What each source holds, as direction bits: hat 0, axis 0, axis 1. The D-pad and the stick
// may hold the same direction; it is released only once neither does.
Uint8 held[3] = {0, 0, 0};

Uint8 AllHeld() {
  return static_cast<Uint8>(held[0] | held[1] | held[2]);
}

// One source now holds `now`: a release for each direction nobody holds any more, then a press
// for each one newly held.
int Directions(int source, Uint8 now, SDL_Event* buttons) {
  const Uint8 before = AllHeld();
  held[source] = now;
  const Uint8 after = AllHeld();
  int n = 0;
  for (Uint8 b = 0; b < 8; b += 2) {
    if ((before & ~after) & (1 << b)) {
      buttons[n++] = ButtonEvent(SDL_JOYBUTTONUP, b);
    }
  }
  for (Uint8 b = 0; b < 8; b += 2) {
    if ((after & ~before) & (1 << b)) {
      buttons[n++] = ButtonEvent(SDL_JOYBUTTONDOWN, b);
    }
  }
  return n;
}

bool FromPad(Uint8 which) {
  return kPlatform.desktopPads != 0 && padIndex >= 0 && which == padIndex;
}

}  // namespace

void FindPad() {
  padIndex = -1;
  if (kPlatform.desktopPads != 0 && SDL_NumJoysticks() > 0 && SDL_JoystickOpened(0) != 0) {
    padIndex = 0;
  }
  held[0] = held[1] = held[2] = 0;
}

int JoystickButtons(const SDL_Event& event, SDL_Event* buttons) {
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      if (!FromPad(event.jbutton.which)) {
        buttons[0] = event;
        return 1;
      }
      const Sint16 number = PadButton(event.jbutton.button);
      if (number < 0) {
        return 0;
      }
      buttons[0] = ButtonEvent(event.type, static_cast<Uint8>(number));
      return 1;
    }
    case SDL_JOYHATMOTION:
      if (!FromPad(event.jhat.which) || event.jhat.hat != 0) {
        return 0;
      }
      return Directions(0, HatDirections(event.jhat.value), buttons);
    case SDL_JOYAXISMOTION:
      if (!FromPad(event.jaxis.which) || event.jaxis.axis > 1) {
        return 0;
      }
      return Directions(1 + event.jaxis.axis, AxisDirections(event.jaxis.axis, event.jaxis.value),
                        buttons);
    default:
      return 0;
  }
}
