// libFuzzer target: an arbitrary byte string played into the game as button, key and pointer
// events, Start-button actions and runs of the tick, with the game's state checked after every
// step.
// A broken rule aborts, so libFuzzer keeps the input.
//
// An input is read as:
//   byte 0     bits 0-1: the direction mode (_wayIs 0..3); bit 2: joystick 0 is an opened
//              desktop pad, read in its layout; bit 7: a board follows
//   bytes 1-2  the clock that the deal reads, so that each input deals its own board, every time
//   70 bytes   (with bit 7) the board row by row, each byte % 6, let fall and closed up by the
//              game's own Rebuild; kept only if it leaves more than two bubbles
//   the rest   one step per byte, the top three bits choosing it, the low five its argument:
//     0, 1  joystick button down, up (button = argument, numbers above 18 included)
//     2, 3  desktop key down, up (key kPlayKeys[argument % kPlayKeyCount])
//     4     one run of the tick
//     5     joystick 0's hat 0 at value argument % 16 (argument < 16), or axis argument / 8 % 2
//           at kAxisValues[argument % 8]
//     6     argument < 16: the Start-button action alone;
//           16..23: a pointer event at the place that the next two bytes give (x = 2 b, y = b;
//           255 stands for 65535 in either): 16 motion, 17 left down, 18 left up, 19 right
//           down, 20 right up, 21 wheel up, 22 wheel down, 23 down and up of the button numbered
//           by the x byte; an input that ends before both bytes ends there;
//           24..31: an event the game drops
//     7     2 + argument % 4 runs of the tick
// No quit event is ever sent, and Quit game only ends ticking until the next step, so one input
// plays to its end.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "input/pointer.h"
#include "random_play.h"
#include "state_check.h"
#include "view/view.h"

namespace {

// Around half deflection and at both ends.
const Sint16 kAxisValues[] = {0, 16384, 16385, 32767, -16384, -16385, -32768, 200};

Uint32 dealClock = 0;
std::uint32_t presents = 0;

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz_play: %s\n", what.c_str());
  std::abort();
}

void Check(const char* after) {
  std::string fault = StateFault();
  if (fault.empty()) {
    fault = VolumeFault();
  }
  if (!fault.empty()) {
    Broken(std::string("after ") + after + ": " + fault);
  }
}

void Reset(std::int8_t wayIs, bool pad, Uint32 clock) {
  FindPad();  // nothing held
  padIndex = pad ? 0 : -1;
  for (ButtonFlag* flag :
       {&isUPkey, &isUPLEFTkey, &isLEFTkey, &isDOWNLEFTkey, &isDOWNkey, &isDOWNRIGHTkey,
        &isRIGHTkey, &isUPRIGHTkey, &isStartKey, &isSelectKey, &isLkey, &isRkey, &isAkey,
        &isBkey, &isXkey, &isYkey, &isVolUPkey, &isVolDOWNkey, &isENTERkey}) {
    *flag = 0;
  }
  moveX = 0;
  moveY = 0;
  ForgetPointer();
  _wayIs = wayIs;
  GAME = 1;
  isMenu = 0;
  done = 0;
  _currMenu = 0;
  _VOLUME = 127;
  sum = 0;
  _jogak = 0;
  ox = 5;
  oy = 3;
  dealClock = clock;
  Start(1);
}

// A board from the input, settled the game's way.
void LayBoard(const std::uint8_t* cells) {
  std::uint8_t kept[kCells];
  std::copy(PAN, PAN + kCells, kept);
  for (int i = 0; i < kCells; ++i) {
    PAN[i] = static_cast<std::uint8_t>(cells[i] % 6);
  }
  Rebuild();
  int bubbles = 0;
  for (const std::uint8_t cell : PAN) {
    bubbles += cell != 0 ? 1 : 0;
  }
  if (bubbles <= 2) {
    std::copy(kept, kept + kCells, PAN);  // the game would have dealt afresh
    DrawBubble();
  } else {
    _gu = static_cast<std::uint8_t>(bubbles);
  }
}

void Tick() {
  const std::uint32_t before = presents;
  if (!RunTick()) {
    // Quit game: the run that chose it is the last until the loop would end; play on instead.
    if (done != 1 || _currMenu != 2 || isMenu != 1) {
      Broken("a run ended the ticking without Quit game");
    }
    done = 0;
  }
  const std::uint32_t made = presents - before;
  if (made != 1 && made != 2) {
    Broken("a run presented " + std::to_string(made) + " times");
  }
  Check("a run");
}

void Send(const SDL_Event& event, const char* what) {
  // Whether the event may be a press of Start, asked before it is handled and without the pad's
  // translation, which remembers what the pad holds.
  const bool fromPad = padIndex >= 0 && event.jbutton.which == padIndex;
  const bool start = (event.type == SDL_JOYBUTTONDOWN &&
                      (fromPad ? PadButton(event.jbutton.button) : event.jbutton.button) == 8) ||
                     (event.type == SDL_KEYDOWN && KeyButton(event.key.keysym.sym) == 8) ||
                     (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
                      event.button.x < 320 && event.button.y < 16);
  const std::uint32_t before = presents;
  if (HandleEvent(event)) {
    Broken(std::string(what) + " ended the loop");
  }
  // Only the Start button closing the menu presents, at once; everything else waits for a run.
  if (presents - before > (start ? 1u : 0u)) {
    Broken(std::string(what) + " presented");
  }
  Check(what);
}

Uint16 Coordinate(std::uint8_t byte, int scale) {
  return byte == 255 ? 65535 : static_cast<Uint16>(byte * scale);
}

// A pointer event of step kind 6 at the place the two bytes give.
void SendPointer(int which, std::uint8_t xByte, std::uint8_t yByte) {
  SDL_Event event{};
  const Uint16 x = Coordinate(xByte, 2);
  const Uint16 y = Coordinate(yByte, 1);
  if (which == 0) {
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Send(event, "a pointer motion");
    return;
  }
  const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_RIGHT,
                           SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN, xByte};
  event.type = which == 2 || which == 4 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
  event.button.button = buttons[which - 1];
  event.button.x = x;
  event.button.y = y;
  Send(event, "a pointer button");
  if (which == 7) {
    event.type = SDL_MOUSEBUTTONUP;
    Send(event, "a pointer button");
  }
}

// Plays one step; returns how many bytes after its own it used.
std::size_t Step(std::uint8_t byte, const std::uint8_t* next, std::size_t left) {
  const int kind = byte >> 5;
  const int argument = byte & 31;
  SDL_Event event{};
  switch (kind) {
    case 0:
    case 1:
      event.type = kind == 0 ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      event.jbutton.button = static_cast<Uint8>(argument);
      event.jbutton.state = kind == 0 ? SDL_PRESSED : SDL_RELEASED;
      Send(event, kind == 0 ? "a button down" : "a button up");
      break;
    case 2:
    case 3:
      event.type = kind == 2 ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.state = kind == 2 ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = kPlayKeys[argument % kPlayKeyCount];
      Send(event, kind == 2 ? "a key down" : "a key up");
      break;
    case 4:
      Tick();
      break;
    case 5:
      if (argument < 16) {
        event.type = SDL_JOYHATMOTION;
        event.jhat.value = static_cast<Uint8>(argument);
      } else {
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(argument / 8 % 2);
        event.jaxis.value = kAxisValues[argument % 8];
      }
      Send(event, "a pad motion");
      break;
    case 6:
      if (argument < 16) {
        StartButton();
        Check("the Start button");
      } else if (argument < 24) {
        if (left < 2) {
          return left;
        }
        SendPointer(argument - 16, next[0], next[1]);
        return 2;
      } else {
        const Uint8 dropped[] = {SDL_JOYAXISMOTION, SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE,
                                 SDL_USEREVENT};
        event.type = dropped[argument % 4];
        Send(event, "a dropped event");
      }
      break;
    default:
      for (int n = 2 + argument % 4; n > 0; --n) {
        Tick();
      }
      break;
  }
  return 0;
}

// SDL must be down once the exit handlers have run; its threads would otherwise run on while the
// libraries under them unload. That crash is rare and leaves the status 0, so fail plainly here.
void CheckShutDown() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) {
    std::fprintf(stderr, "fuzz_play: SDL still running after the exit handlers\n");
    std::_Exit(1);
  }
}

// Registered before libFuzzer starts, so it runs after every exit handler registered later.
const int shutDownChecked = std::atexit(CheckShutDown);

}  // namespace

// The deal seeds rand from the clock; here the input sets it.
extern "C" Uint32 __wrap_SDL_GetTicks() { return dealClock; }

// Presents are counted and checked but go no further: SDL's copy of the whole screen would cost
// more than everything else an input does.
extern "C" void __wrap_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  if (s != screen || x != 0 || y != 0 || w != 320 || h != 240) {
    Broken("a present of less than the whole screen");
  }
  ++presents;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (Init() == 0) {
    Broken("the game could not start headless");
  }
  // As the game does: SDL's threads must be gone before the libraries under them unload at exit.
  // sdl12-compat's unload clears its table of SDL2 calls, and the audio thread, still mixing, would
  // call through it.
  std::atexit(Quit);
  InitStick(0);
  Start(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  Reset(static_cast<std::int8_t>(data[0] & 3), (data[0] & 4) != 0,
        static_cast<Uint32>(data[1] << 8 | data[2]));
  std::size_t at = 3;
  if ((data[0] & 0x80) != 0 && size >= at + kCells) {
    LayBoard(data + at);
    at += kCells;
  }
  Check("the deal");
  for (; at < size; ++at) {
    at += Step(data[at], data + at + 1, size - at - 1);
  }
  return 0;
}
