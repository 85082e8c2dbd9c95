// A desktop pad in the layout Linux gives common pads through SDL, as console buttons and the
// four directions of the console's stick. Windows' joystick driver (winmm, in classic SDL) gives
// an Xbox-style pad the same buttons 0..7, hat 0 and axes 0 and 1; only what is not read here
// differs (both triggers on axis 2, the right stick on axes 3 and 4 the other way round).
#include "input/buttons.h"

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

// Half deflection, so a resting stick that drifts a little holds nothing.
const Sint16 kHalf = 16384;

}  // namespace

Sint16 PadButton(Uint8 button) {
  if (button >= sizeof kPadButtons) {
    return -1;
  }
  return kPadButtons[button];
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
