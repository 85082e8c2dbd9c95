// Button flags and the direction mappers.
#include "input/buttons.h"

#include "board/board.h"
#include "platform/platform.h"

// Button events become held-state flags and, for directions, a cursor step in moveX and moveY,
// which the tick reads. InitStick chooses the direction mapper; KeyDown and KeyUp then change one
// flag and run that mapper. The tick and board actions also clear some flags themselves, so a zero
// flag does not prove that its button is up.
ButtonFlag isUPkey = {0}, isUPLEFTkey = {0}, isLEFTkey = {0}, isDOWNLEFTkey = {0},
    isDOWNkey = {0}, isDOWNRIGHTkey = {0}, isRIGHTkey = {0}, isUPRIGHTkey = {0}, isStartKey = {0},
    isSelectKey = {0}, isLkey = {0}, isRkey = {0}, isAkey = {0}, isBkey = {0}, isXkey = {0},
    isYkey = {0}, isVolUPkey = {0}, isVolDOWNkey = {0}, isENTERkey = {0};
Sint8 _wayIs = 0;

namespace {

const int kButtonJoystickDown = 10;
const int kButtonJoystickUp = 11;

// The button number is the index, so the table's order must match the numbering: 13 gives isBkey,
// and 19 or more gives NULL.
ButtonFlag* Flag(Uint8 button) {
  static ButtonFlag* const flags[] = {
      &isUPkey, &isUPLEFTkey, &isLEFTkey,  &isDOWNLEFTkey, &isDOWNkey, &isDOWNRIGHTkey,
      &isRIGHTkey, &isUPRIGHTkey, &isStartKey, &isSelectKey, &isLkey, &isRkey,
      &isAkey, &isBkey, &isXkey, &isYkey, &isVolUPkey, &isVolDOWNkey, &isENTERkey};
  return button < sizeof flags / sizeof flags[0] ? flags[button] : NULL;
}

// Runs after every button event, whichever button, so a held direction takes effect again.
void MapDirections() {
  if (_wayIs == 0) {
    KeyDown4();
  }
  if (_wayIs == 1) {
    KeyDown8();
  }
  if (_wayIs == 2) {
    KeyDown16();
  }
}

}  // namespace

void InitStick(Uint8 mode) {
  if (kPlatform.joystick != 0) {
    SDL_JoystickOpen(0);  // not kept: the events carry all we need
  }
  _wayIs = static_cast<Sint8>(mode);
}

void KeyDown(SDL_Event event) {
  if (ButtonFlag* flag = Flag(event.jbutton.button)) {
    *flag = 1;
  }
  MapDirections();
}

void KeyUp(SDL_Event event) {
  const Uint8 button = event.jbutton.button;
  if (ButtonFlag* flag = Flag(button)) {
    *flag = 0;
  }
  // The mappers never write a zero step, so a release must clear its axis first. With 2 and 6 both
  // held, releasing 6 zeroes moveX, then the mapper sets it to -1 again.
  if (button == 2 || button == 6) {
    moveX = 0;
  } else if (button == 0 || button == 4) {
    moveY = 0;
  } else if (button == 1 || button == 3 || button == 5 || button == 7) {
    moveX = 0;
    moveY = 0;
  }
  MapDirections();
}

// Later tests win: left beats right and down beats up. Diagonal buttons set their flags but move
// nothing here.
void KeyDown4() {
  if (isRIGHTkey) {
    moveX = 1;
  }
  if (isLEFTkey) {
    moveX = -1;
  }
  if (isUPkey) {
    moveY = -1;
  }
  if (isDOWNkey) {
    moveY = 1;
  }
}

void KeyDown8() {
  if (isLEFTkey) {
    moveX = -1;
  }
  if (isRIGHTkey) {
    moveX = 1;
  }
  if (isUPkey) {
    moveY = -1;
  }
  if (isDOWNkey) {
    moveY = 1;
  }
  // Diagonals come last and overwrite both axes.
  if (isUPLEFTkey) {
    moveX = -1;
    moveY = -1;
  }
  if (isDOWNLEFTkey) {
    moveX = -1;
    moveY = 1;
  }
  if (isUPRIGHTkey) {
    moveX = 1;
    moveY = -1;
  }
  if (isDOWNRIGHTkey) {
    moveX = 1;
    moveY = 1;
  }
}

void KeyDown16() {}

// Direction flags, isENTERkey and the current step are left as they are.
void AllKeyClear() {
  isAkey = 0;
  isBkey = 0;
  isXkey = 0;
  isYkey = 0;
  isLkey = 0;
  isRkey = 0;
  isStartKey = 0;
  isSelectKey = 0;
  isVolUPkey = 0;
  isVolDOWNkey = 0;
}

// Polls without sleeping until a press and then a release arrive; other events taken meanwhile are
// lost to the main loop.
void WaitKey() {
  SDL_Event event;
  for (;;) {
    if (SDL_PollEvent(&event) && event.type == kButtonJoystickDown) {
      break;
    }
  }
  // Whatever the last event was, its button is released again after every poll.
  for (;;) {
    const bool got = SDL_PollEvent(&event) != 0;
    KeyUp(event);
    if (got && event.type == kButtonJoystickUp) {
      break;
    }
  }
  AllKeyClear();
}
