// The board, the top bar and the credit badge.
#include "board/board.h"
#include "view/assets.h"
#include "view/view.h"

SDL_Surface* Kelm = NULL;

namespace {

// Fill column of the top bar at every x of [from, 319], leaving the right cap (316..318).
void FillBar(Sint16 from) {
  for (Sint16 x = from; x < 320; ++x) {
    if (x < 316 || x > 318) {
      PutSurface(image, screen, 131, 0, x, 0, 1, 16);
    }
  }
}

}  // namespace

void PutBubble(Uint16 c, Uint16 r) {
  PutSurface(bubble, screen, static_cast<Sint16>(32 * (PAN[c + 10 * r] - 1)), 0,
             static_cast<Sint16>(32 * c), static_cast<Sint16>(32 * r + 16), 32, 32);
}

void DrawBubble() {
  FillBar(203);  // erases the old score
  for (Uint16 r = 0; r < 7; ++r) {
    for (Uint16 c = 0; c < 10; ++c) {
      const Sint16 x = static_cast<Sint16>(32 * c);
      const Sint16 y = static_cast<Sint16>(32 * r + 16);
      PutSurface(image, screen, static_cast<Sint16>(32 * ((c + r) % 2)), 0, x, y, 32, 32);
      if (PAN[c + 10 * r] != 0) {
        if (checkPan[c + 10 * r] != 0) {
          PutSurface(image, screen, 96, 0, x, y, 32, 32);
        }
        PutBubble(c, r);
      }
    }
  }
}

void DrawTopBar() {
  PutSurface(image, screen, 128, 0, 0, 0, 3, 16);
  PutSurface(image, screen, 132, 0, 316, 0, 3, 16);
  FillBar(3);
}

void PutKelm(Sint16 x, Sint16 y) {
  if (Kelm == NULL) {
    Kelm = LoadSheet(iKelm, iKelm_size);
    if (Kelm == NULL) {
      return;  // start-up has already checked that the badge decodes
    }
    KeySheet(Kelm);
  }
  PutSurface(Kelm, screen, 0, 0, x, y, 50, 10);
}
