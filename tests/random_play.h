// A seeded random player for the soak runs: joystick buttons and desktop keys pressed and
// released at random, now and then the mouse, a few stray events among them, pushed into SDL's
// queue from its own thread.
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
// The next event of the stream: mostly the press or release of a button, as a joystick button
// or as a desktop key, with a few mouse events and a few events the game drops.
SDL_Event NextEvent(RandomPlayer& player);

// Plays until `runs` has counted `target` runs of the tick, or for limitMs at most, so that a
// stalled game fails its test instead of hanging it. Pushes up to three events between two runs
// (or every 20 ms while no run comes), at random moments, some landing while a run is in
// progress. Returns the number of events pushed.
std::uint32_t PlayRandomly(std::uint32_t seed, const std::atomic<std::uint32_t>& runs,
                           std::uint32_t target, std::uint32_t limitMs);
// Pushes a quit event, waiting up to 5 s while the queue is full.
void PushQuit();
