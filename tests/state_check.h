// The rules that hold for the game state between runs of the tick, checked in one place for the
// soak test, the soak variant of the executable and the fuzz target.
#pragma once
#include <string>

// Empty while every rule holds, otherwise what is wrong (the first broken rule, with the values).
// Reads the board, the selection, the cursor and the mode flags: call it where no run of the tick
// can be changing them. Leaves out _VOLUME, which the main thread owns.
std::string StateFault();
// Empty while _VOLUME is within the mixer's 0..127; for callers on the main thread.
std::string VolumeFault();
