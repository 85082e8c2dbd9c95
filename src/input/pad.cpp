// A desktop pad in the layout Linux gives common pads through SDL, or in the browser's standard
// gamepad layout, as console buttons and the four directions of the console's stick. Windows'
// joystick driver (winmm, in classic SDL) gives an Xbox-style pad the same buttons 0..7, hat 0
// and axes 0 and 1; only what is not read here differs (both triggers on axis 2, the right stick
// on axes 3 and 4 the other way round).
#include "input/buttons.h"
#include "platform/platform.h"

namespace {

const Uint8 kUp = 1 << 0, kLeft = 1 << 2, kDown = 1 << 4, kRight = 1 << 6;

// Pad buttons 0..7: the four face buttons, the shoulders, Back and Start.
const Uint8 kPadButtons[] = {
    13,  // south: B
    14,  // east: X
    12,  // west: A
    15,  // north: Y
    17,  // left shoulder: volume down
    16,  // right shoulder: volume up
    9,   // Back: Select
    8,   // Start
};

// The browser's Gamepad API in its "standard" mapping: the same four face buttons and shoulders,
// then the triggers, Back and Start, the sticks' clicks, and the D-pad as four buttons, which
// press the stick's directions themselves. The triggers and the sticks' clicks do nothing.
const Sint8 kNone = -1;
const Sint8 kStandardButtons[] = {
    13,     // 0 south: B
    14,     // 1 east: X
    12,     // 2 west: A
    15,     // 3 north: Y
    17,     // 4 left shoulder: volume down
    16,     // 5 right shoulder: volume up
    kNone,  // 6 left trigger
    kNone,  // 7 right trigger
    9,      // 8 Back: Select
    8,      // 9 Start
    kNone,  // 10 left stick's click
    kNone,  // 11 right stick's click
    0,      // 12 D-pad up
    4,      // 13 D-pad down
    2,      // 14 D-pad left
    6,      // 15 D-pad right
};

// Half deflection, so a resting stick that drifts a little holds nothing.
const Sint16 kHalf = 16384;

}  // namespace

Sint16 PadButtonIn(Uint8 layout, Uint8 button) {
  if (layout == kStandardPads) {
    if (button >= sizeof kStandardButtons) {
      return -1;
    }
    return kStandardButtons[button];
  }
  if (button >= sizeof kPadButtons) {
    return -1;
  }
  return kPadButtons[button];
}

Sint16 PadButton(Uint8 button) {
  return PadButtonIn(kPlatform.padLayout, button);
}

Uint8 HatDirections(Uint8 value) {
  Uint8 held = 0;
  if (value & SDL_HAT_UP) {
    held |= kUp;
  }
  if (value & SDL_HAT_LEFT) {
    held |= kLeft;
  }
  if (value & SDL_HAT_DOWN) {
    held |= kDown;
  }
  if (value & SDL_HAT_RIGHT) {
    held |= kRight;
  }
  return held;
}

Uint8 AxisDirections(Uint8 axis, Sint16 value) {
  if (axis > 1) {
    return 0;
  }
  if (value < -kHalf) {
    return axis == 0 ? kLeft : kUp;
  }
  if (value > kHalf) {
    return axis == 0 ? kRight : kDown;
  }
  return 0;
}
