// A seeded random player for the soak runs.
#include "random_play.h"

#include "input/buttons.h"

// The fuzz seeds in tests/fuzz-corpus/ pick keys by their place here: add new ones at the end.
const SDLKey kPlayKeys[] = {
    SDLK_UP, SDLK_KP8, SDLK_KP7, SDLK_LEFT, SDLK_KP4, SDLK_KP1, SDLK_DOWN, SDLK_KP2, SDLK_KP3,
    SDLK_RIGHT, SDLK_KP6, SDLK_KP9,                      // the directions
    SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB,                  // Start, Select
    SDLK_q, SDLK_e, SDLK_a, SDLK_z, SDLK_SPACE, SDLK_x, SDLK_BACKSPACE, SDLK_s,  // L R A B X Y
    SDLK_KP_PLUS, SDLK_EQUALS, SDLK_KP_MINUS, SDLK_MINUS, SDLK_KP5,  // volume, Enter
    SDLK_w, SDLK_F1, SDLK_LSHIFT, SDLK_KP0};             // ignored by the game
const std::uint8_t kPlayKeyCount = sizeof kPlayKeys / sizeof kPlayKeys[0];

namespace {

int Pick(RandomPlayer& player, int below) {
  return std::uniform_int_distribution<int>(0, below - 1)(player.rng);
}

// A button to press, weighted towards play: directions and B most, Start seldom, so that a game
// lasts long enough to reach its end now and then. 19 and 20 exist on no console.
int PressButton(RandomPlayer& player) {
  const int roll = Pick(player, 1000);
  if (roll < 10) return 8;    // Start
  if (roll < 30) return 9;    // Select
  if (roll < 130) return 14;  // X
  if (roll < 430) return 13;  // B
  if (roll < 830) return Pick(player, 8);  // the eight directions
  const int others[] = {10, 11, 12, 15, 16, 17, 18, 19, 20};
  return others[Pick(player, 9)];
}

// One of the desktop keys standing for the button, or -1 when no key does.
int KeyFor(RandomPlayer& player, int button) {
  int keys[4];
  int count = 0;
  for (int i = 0; i < kPlayKeyCount; ++i) {
    if (KeyButton(kPlayKeys[i]) == button && count < 4) {
      keys[count++] = i;
    }
  }
  return count == 0 ? -1 : keys[Pick(player, count)];
}

// The mouse, now and then: mostly a press or release of the left button somewhere on the
// screen (now and then on the top bar, the Start button, or just off the screen), a right
// press or release, a wheel turn.
SDL_Event MouseEvent(RandomPlayer& player) {
  SDL_Event event{};
  const int roll = Pick(player, 10);
  const Uint8 button = roll < 6 ? SDL_BUTTON_LEFT
                       : roll < 8 ? SDL_BUTTON_RIGHT
                       : roll < 9 ? SDL_BUTTON_WHEELUP
                                  : SDL_BUTTON_WHEELDOWN;
  event.type = Pick(player, 2) == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = event.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = static_cast<Uint16>(Pick(player, 330));
  event.button.y = static_cast<Uint16>(Pick(player, 250));
  return event;
}

}  // namespace

RandomPlayer MakePlayer(std::uint32_t seed) {
  RandomPlayer player{std::mt19937(seed), {}};
  return player;
}

SDL_Event NextEvent(RandomPlayer& player) {
  SDL_Event event{};
  if (Pick(player, 100) < 4) {
    return MouseEvent(player);
  }
  if (Pick(player, 100) < 8) {
    // Pointer motion, events the game drops, and desktop keys it does not map.
    switch (Pick(player, 4)) {
      case 0:
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(Pick(player, 2));
        event.jaxis.value = static_cast<Sint16>(Pick(player, 65536) - 32768);
        break;
      case 1:  // the pointer moving: the cursor, or the menu's highlight, follows
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<Uint16>(Pick(player, 320));
        event.motion.y = static_cast<Uint16>(Pick(player, 240));
        break;
      case 2:
        event.type = Pick(player, 2) == 0 ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = kPlayKeys[kPlayKeyCount - 1 - Pick(player, 4)];
        break;
      default:
        event.type = SDL_USEREVENT;
        break;
    }
    return event;
  }

  // Mostly short presses: a held button is often let go before anything else happens.
  int downNow[32];
  int holding = 0;
  for (int b = 0; b < 32; ++b) {
    if (player.held[b]) {
      downNow[holding++] = b;
    }
  }
  int button = 0;
  bool down = true;
  if (holding > 0 && Pick(player, 100) < 45) {
    button = downNow[Pick(player, holding)];
    down = false;
  } else {
    button = PressButton(player);
    // Pressed again while held: let go, or a second down as a key repeat would send.
    down = !player.held[button] || Pick(player, 2) == 0;
  }
  player.held[button] = down;

  const int key = Pick(player, 10) < 4 ? KeyFor(player, button) : -1;
  if (key >= 0) {
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = kPlayKeys[key];
  } else {
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  }
  return event;
}

std::uint32_t PlayRandomly(std::uint32_t seed, const std::atomic<std::uint32_t>& runs,
                           std::uint32_t target, std::uint32_t limitMs) {
  RandomPlayer player = MakePlayer(seed);
  const Uint32 deadline = SDL_GetTicks() + limitMs;
  std::uint32_t pushed = 0;
  for (std::uint32_t seen = runs; seen < target && SDL_GetTicks() < deadline;) {
    for (int n = Pick(player, 4); n > 0; --n) {
      SDL_Delay(static_cast<Uint32>(Pick(player, 3)));
      SDL_Event event = NextEvent(player);
      // A full queue refuses the event; the player just goes on.
      pushed += SDL_PushEvent(&event) == 0 ? 1 : 0;
    }
    // The next run, or a while: a run that chose Quit game arms none until the loop starts
    // the tick again, and a held B may choose it again at once.
    for (const Uint32 wait = SDL_GetTicks() + 20; runs == seen && SDL_GetTicks() < wait;) {
      SDL_Delay(1);
    }
    seen = runs;
  }
  return pushed;
}

void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  for (const Uint32 giveUp = SDL_GetTicks() + 5000;
       SDL_PushEvent(&quit) != 0 && SDL_GetTicks() < giveUp;) {
    SDL_Delay(1);
  }
}
