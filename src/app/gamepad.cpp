// The desktop pad's events, turned into the console button events they stand for where events
// arrive, so the mapper and the tick see exactly what the console's stick and buttons give; and
// the pads that come and go while the game runs.
//
// SDL 1.2 lists joysticks once, at init; neither library tells of a pad plugged in later, and
// classic SDL does not tell of one pulled out either. So when the system says a device came or
// went (platform/devices.h), or now and then while no pad is open where it says nothing, the
// joystick subsystem is closed and opened again, which lists them afresh. Every joystick from
// before is gone then, and joystick 0 may be another device: what the pad held and still holds
// stays held, what it no longer holds is released, and nothing is pressed anew: a button it
// holds without having held it before waits for its next press.
#include "app/app.h"
#include "input/buttons.h"
#include "platform/devices.h"
#include "platform/platform.h"

Sint16 padIndex = -1;

namespace {

// A new device's node is made first and given its permissions a moment later; a library that
// asks udev may not see it before udev is done with it: one look once the changes have settled,
// and a second a while later if that found no pad.
const Uint32 kSettleMs = 250;
const Uint32 kSecondLookMs = 2000;
// Where the system tells nothing, how often to look while no pad is open.
const Uint32 kLookEveryMs = 2000;

// The pad's own buttons that are down, as the game last learnt (bit n: pad button n), so that a
// library's report of a state already known presses nothing; and the console buttons the pad
// holds (bit n: console button n), the only ones a release from it may let go.
Uint32 padDown = 0;
Uint32 holds = 0;

Uint8 watching = 0;  // 0 not yet started, 1 the system tells, 2 it does not
Uint8 settling = 0;
Uint8 secondLook = 0;
Uint32 settledAt = 0;
Uint32 secondAt = 0;
Uint32 nextLook = 0;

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

bool Passed(Uint32 now, Uint32 at) {
  return static_cast<Sint32>(now - at) >= 0;
}

Uint32 Bit(int n) {
  return static_cast<Uint32>(1) << n;
}

// The console buttons a pad state holds: its buttons in the pad layout, and its directions.
Uint32 ConsoleButtons(Uint32 down, Uint8 directions) {
  Uint32 buttons = directions;
  for (int b = 0; b < 32; ++b) {
    if ((down & Bit(b)) == 0) {
      continue;
    }
    const Sint16 number = PadButton(static_cast<Uint8>(b));
    if (number >= 0) {
      buttons |= Bit(number);
    }
  }
  return buttons;
}

// The pad's state as the library has it now, known without a press: its later reports of the
// same state are nothing new.
void LearnPad(SDL_Joystick* stick) {
  SDL_JoystickUpdate();
  const int buttons = SDL_JoystickNumButtons(stick);
  for (int b = 0; b < buttons && b < 32; ++b) {
    if (SDL_JoystickGetButton(stick, b) != 0) {
      padDown |= Bit(b);
    }
  }
  if (SDL_JoystickNumHats(stick) > 0) {
    held[0] = HatDirections(SDL_JoystickGetHat(stick, 0));
  }
  const int axes = SDL_JoystickNumAxes(stick);
  for (int a = 0; a < axes && a < 2; ++a) {
    held[1 + a] = AxisDirections(static_cast<Uint8>(a), SDL_JoystickGetAxis(stick, a));
  }
}

// Classic SDL's quit of the subsystem may leave the joysticks it opened open, descriptor and
// all: each is closed first, as often as it was opened.
void CloseSticks() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickOpened(i) == 0) {
      continue;
    }
    SDL_Joystick* stick = SDL_JoystickOpen(i);
    for (int opens = 0; opens < 256 && SDL_JoystickOpened(i) != 0; ++opens) {
      SDL_JoystickClose(stick);
    }
  }
}

// Only what the pad holds is released by it, and what it already holds is not pressed again.
int KeepPadButtons(SDL_Event* buttons, int n) {
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const Uint32 bit = Bit(buttons[i].jbutton.button);
    const bool down = buttons[i].type == SDL_JOYBUTTONDOWN;
    if (down == ((holds & bit) != 0)) {
      continue;
    }
    holds = down ? holds | bit : holds & ~bit;
    buttons[kept++] = buttons[i];
  }
  return kept;
}

}  // namespace

void FindPad() {
  padIndex = -1;
  if (kPlatform.desktopPads != 0 && SDL_NumJoysticks() > 0 && SDL_JoystickOpened(0) != 0) {
    padIndex = 0;
  }
  held[0] = held[1] = held[2] = 0;
  padDown = 0;
  holds = 0;
}

bool PadOpen() {
  return padIndex >= 0;
}

void RescanPads() {
  const Uint32 was = holds;
  CloseSticks();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  SDL_Joystick* stick =
      kPlatform.joystick != 0 && SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : NULL;
  FindPad();
  Uint32 now = 0;
  if (stick != NULL && padIndex >= 0) {
    LearnPad(stick);
    now = ConsoleButtons(padDown, AllHeld());
  }
  holds = was & now;
  for (Uint8 b = 0; b < 32; ++b) {
    if ((was & ~now & Bit(b)) != 0) {
      KeyUp(ButtonEvent(SDL_JOYBUTTONUP, b));
    }
  }
}

bool PadLookDue() {
  return settling != 0 || secondLook != 0;
}

void WatchPads() {
  if (kPlatform.desktopPads == 0 || kPlatform.joystick == 0) {
    return;
  }
  const Uint32 now = SDL_GetTicks();
  if (watching == 0) {
    watching = WatchDevices() ? 1 : 2;
    nextLook = now + kLookEveryMs;
  }
  if (DevicesChanged()) {
    settling = secondLook = 1;
    settledAt = now + kSettleMs;
    secondAt = now + kSecondLookMs;
  }
  if (settling != 0) {
    if (Passed(now, settledAt)) {
      settling = 0;
      RescanPads();
    }
  } else if (secondLook != 0 && Passed(now, secondAt)) {
    secondLook = 0;
    if (!PadOpen()) {
      RescanPads();
    }
  } else if (watching == 2 && !PadOpen() && Passed(now, nextLook)) {
    nextLook = now + kLookEveryMs;
    RescanPads();
  }
}

int JoystickButtons(const SDL_Event& event, SDL_Event* buttons) {
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      if (!FromPad(event.jbutton.which)) {
        buttons[0] = event;
        return 1;
      }
      const Uint32 bit = event.jbutton.button < 32 ? Bit(event.jbutton.button) : 0;
      const bool down = event.type == SDL_JOYBUTTONDOWN;
      if (bit != 0 && down == ((padDown & bit) != 0)) {
        return 0;  // a state the game knows already
      }
      padDown = down ? padDown | bit : padDown & ~bit;
      const Sint16 number = PadButton(event.jbutton.button);
      if (number < 0) {
        return 0;
      }
      buttons[0] = ButtonEvent(event.type, static_cast<Uint8>(number));
      return KeepPadButtons(buttons, 1);
    }
    case SDL_JOYHATMOTION:
      if (!FromPad(event.jhat.which) || event.jhat.hat != 0) {
        return 0;
      }
      return KeepPadButtons(buttons, Directions(0, HatDirections(event.jhat.value), buttons));
    case SDL_JOYAXISMOTION:
      if (!FromPad(event.jaxis.which) || event.jaxis.axis > 1) {
        return 0;
      }
      return KeepPadButtons(
          buttons, Directions(1 + event.jaxis.axis,
                              AxisDirections(event.jaxis.axis, event.jaxis.value), buttons));
    default:
      return 0;
  }
}
