// Plays a few moves of a real game headless and saves the screen as a BMP, for the README.
// Usage: screenshot OUT.bmp
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "view/view.h"

namespace {

// The cell whose group is the largest, found the way a player would see it; false if none.
bool LargestGroup(std::int8_t& c, std::int8_t& r) {
  std::uint8_t best = 1;
  for (std::uint8_t y = 0; y < 7; ++y) {
    for (std::uint8_t x = 0; x < 10; ++x) {
      const std::uint8_t size = Check(x, y, 1);
      if (size > best) {
        best = size;
        c = static_cast<std::int8_t>(x);
        r = static_cast<std::int8_t>(y);
      }
    }
  }
  for (std::uint8_t& cell : checkPan) {
    cell = 0;
  }
  _check = 0;
  DrawBubble();
  return best > 1;
}

// Moves the cursor to (c, r) and presses B for one run of the tick.
void PressB(std::int8_t c, std::int8_t r) {
  mx = c;
  my = r;
  isBkey = 1;
  RunTick();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: screenshot OUT.bmp  play a few moves headless and save the screen\n");
    return argc == 2 ? 0 : 1;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (Init() == 0) {
    return 1;
  }
  InitStick(0);
  Start(1);
  std::int8_t c = 0, r = 0;
  for (int pop = 0; pop < 5 && LargestGroup(c, r); ++pop) {
    PressB(c, r);  // select
    PressB(c, r);  // pop
  }
  if (LargestGroup(c, r)) {
    PressB(c, r);
  }
  isBkey = 0;
  moveX = 0;
  RunTick();  // the cursor frame over the selection
  const int saved = SDL_SaveBMP(screen, argv[1]);
  SDL_Quit();
  return saved == 0 ? 0 : 1;
}
