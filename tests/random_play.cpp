// A seeded random player for the soak runs.
#include "random_play.h"

#include "input/buttons.h"

const SDLKey kPlayKeys[] = {
    SDLK_UP,     SDLK_KP8,    SDLK_KP7,    SDLK_LEFT,      SDLK_KP4,  SDLK_KP1,    SDLK_DOWN,
    SDLK_KP2,    SDLK_KP3,    SDLK_RIGHT,  SDLK_KP6,       SDLK_KP9,  SDLK_RETURN, SDLK_ESCAPE,
    SDLK_TAB,    SDLK_q,      SDLK_e,      SDLK_a,         SDLK_z,    SDLK_SPACE,  SDLK_x,
    SDLK_BACKSPACE, SDLK_s,   SDLK_KP_PLUS, SDLK_EQUALS,   SDLK_KP_MINUS, SDLK_MINUS, SDLK_KP5,
    // ignored by the game
    SDLK_w,      SDLK_F1,     SDLK_LSHIFT, SDLK_KP0};
const std::uint8_t kPlayKeyCount = sizeof kPlayKeys / sizeof kPlayKeys[0];

namespace {

// Buttons that play: the four directions, B twice over, X.
const std::uint8_t kPlayButtons[] = {0, 2, 4, 6, 13, 13, 14};

int Pick(RandomPlayer& player, int below) {
  return std::uniform_int_distribution<int>(0, below - 1)(player.rng);
}

// Press the button if the player thinks it is up, release it otherwise.
Uint8 Toggle(RandomPlayer& player, int button) {
  bool& down = player.held[button];
  down = !down;
  return down ? SDL_PRESSED : SDL_RELEASED;
}

}  // namespace

RandomPlayer MakePlayer(std::uint32_t seed) {
  RandomPlayer player{std::mt19937(seed), {}};
  return player;
}

SDL_Event NextEvent(RandomPlayer& player) {
  SDL_Event event{};
  const int kind = Pick(player, 100);
  if (kind < 55) {
    // Buttons 19 and 20 exist on no console and must change nothing.
    const int button = Pick(player, 2) == 0 ? kPlayButtons[Pick(player, sizeof kPlayButtons)]
                                            : Pick(player, 21);
    const Uint8 state = Toggle(player, button);
    event.type = state == SDL_PRESSED ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = state;
  } else if (kind < 92) {
    const SDLKey key = kPlayKeys[Pick(player, kPlayKeyCount)];
    const std::int16_t button = KeyButton(key);
    const Uint8 state = button >= 0 ? Toggle(player, button)
                                    : (Pick(player, 2) == 0 ? SDL_PRESSED : SDL_RELEASED);
    event.type = state == SDL_PRESSED ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = state;
    event.key.keysym.sym = key;
  } else {
    // Events the game drops.
    switch (Pick(player, 3)) {
      case 0:
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(Pick(player, 2));
        event.jaxis.value = static_cast<Sint16>(Pick(player, 65536) - 32768);
        break;
      case 1:
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<Uint16>(Pick(player, 320));
        event.motion.y = static_cast<Uint16>(Pick(player, 240));
        break;
      default:
        event.type = SDL_USEREVENT;
        break;
    }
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
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  for (const Uint32 giveUp = SDL_GetTicks() + 5000;
       SDL_PushEvent(&quit) != 0 && SDL_GetTicks() < giveUp;) {
    SDL_Delay(1);
  }
  return pushed;
}
