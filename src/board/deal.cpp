// Dealing a fresh board.
#include <SDL.h>

#include <cstdlib>

#include "board/board.h"
#include "view/view.h"

void Start(Uint8 newGame) {
  // Two readings of the clock, multiplied with 32-bit wrap-around.
  Uint32 seed = SDL_GetTicks();
  seed *= SDL_GetTicks();
  std::srand(seed);

  // Column by column; each cell keeps the last of a random number (1..7) of draws.
  for (int c = 0; c < 10; ++c) {
    for (int r = 0; r < 7; ++r) {
      int n = std::rand() % 7 + 1;
      for (int i = 0; i < n; ++i) {
        PAN[c + 10 * r] = static_cast<Uint8>(std::rand() % 5 + 1);
      }
    }
  }

  _check = 0;
  _gameOver = 0;
  if (newGame != 0) {
    score = 0;
  }
  _gu = kCells;
  mx = 5;
  my = 3;
  for (int i = 0; i < kCells; ++i) {
    checkPan[i] = 0;
  }

  DrawTopBar();
  PutKelm(6, 2);
  DrawBubble();
  PutDigit(score, 7, 246, 1);
}
