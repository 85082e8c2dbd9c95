// A seeded random player for the soak runs: joystick buttons and desktop keys pressed and
// released at random, a few stray events among them, pushed into SDL's queue from its own thread.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <random>

// The desktop keys the game maps onto console buttons, and a few it ignores.
extern const SDLKey kPlayKeys[];
extern const std::uint8_t kPlayKeyCount;

struct RandomPlayer {
  std::mt19937 rng;
  bool held[32];  // by console button number; a key and its button share the entry
};

RandomPlayer MakePlayer(std::uint32_t seed);
// The next event of the stream: mostly the press or release of a button, so that buttons come
// up again after going down, but not always in pairs.
SDL_Event NextEvent(RandomPlayer& player);

// Plays until `runs` has counted `target` runs of the tick, then pushes a quit event. Pushes up
// to three events between two runs (or every 20 ms while no run comes), at random moments, some
// landing while a run is in progress.
// Gives up after limitMs and quits all the same, so a stalled game fails its test instead of
// hanging it. Returns the number of events pushed.
std::uint32_t PlayRandomly(std::uint32_t seed, const std::atomic<std::uint32_t>& runs,
                           std::uint32_t target, std::uint32_t limitMs);
