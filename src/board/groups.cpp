// Finding groups of one colour by label propagation, and the select and cancel actions.
//
// The labelling runs a fixed ten row-by-row passes instead of a flood fill. On long winding groups
// ten passes do not carry the smallest label all the way round, so a selection can hold only part
// of a group, even the cursor cell alone. That is how the game plays and it is kept on purpose.
#include <SDL_mixer.h>

#include "board/board.h"
#include "input/buttons.h"
#include "view/view.h"

namespace {

// Neighbour n of cell (c, r) in the order right, left, down, up; -1 where it is off the board.
int Neighbour(int c, int r, int n) {
  switch (n) {
    case 0: return c <= 8 ? c + 1 + 10 * r : -1;
    case 1: return c != 0 ? c - 1 + 10 * r : -1;
    case 2: return r <= 5 ? c + 10 * (r + 1) : -1;
    default: return r != 0 ? c + 10 * (r - 1) : -1;
  }
}

Uint8 NewLabel() {
  ++_jogak;
  return _jogak;
}

// One unification step between P and its neighbour Q, both of the colour being labelled.
void Unify(Uint8& p, Uint8& q) {
  if (q != 0 && p != 0) {
    if (q > p) {
      q = p;
    }
    if (q < p) {
      p = q;
    }
  } else if (q != 0) {
    p = q;
  } else if (p == 0) {
    p = NewLabel();
    q = p;
  } else {
    q = p;
  }
}

}  // namespace

Uint8 Check(Uint8 x, Uint8 y, Uint8 select) {
  const Uint8 k = PAN[x + 10 * y];
  if (k == 0) {
    return 0;
  }
  for (int i = 0; i < kCells; ++i) {
    checkPan[i] = 0;
  }
  sum = 0;

  // Neighbours of the start cell, counted up, down, left, right.
  if (y != 0 && PAN[x + 10 * (y - 1)] == k) {
    ++sum;
  }
  if (y <= 5 && PAN[x + 10 * (y + 1)] == k) {
    ++sum;
  }
  if (x != 0 && PAN[x - 1 + 10 * y] == k) {
    ++sum;
  }
  if (x <= 8 && PAN[x + 1 + 10 * y] == k) {
    ++sum;
  }
  if (sum == 0 && select != 0) {
    return 0;  // a lone bubble cannot be selected
  }
  if (select != 0) {
    _check = 1;
  }

  _jogak = 0;
  for (int pass = 0; pass < 10; ++pass) {
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 10; ++c) {
        const int p = c + 10 * r;
        if (PAN[p] != k) {
          continue;
        }
        for (int n = 0; n < 4; ++n) {
          const int q = Neighbour(c, r, n);
          if (q >= 0 && PAN[q] == k) {
            Unify(checkPan[p], checkPan[q]);
          }
        }
        if (checkPan[p] == 0) {
          checkPan[p] = NewLabel();
        }
      }
    }
  }
  if (select == 0) {
    return sum;
  }

  const Uint8 label = checkPan[x + 10 * y];
  sum = 0;
  for (int i = 0; i < kCells; ++i) {
    if (checkPan[i] == label) {
      ++sum;
    } else {
      checkPan[i] = 0;
    }
  }
  DrawBubble();
  return sum;
}

void SelectAction() {
  if (Check(static_cast<Uint8>(mx), static_cast<Uint8>(my), 1) > 1) {
    PlaySound(wave[0]);
  }
  // B stays set: still held at the next tick, it pops the selection.
}

void CancelAction() {
  if (_check != 0) {
    PlaySound(wave[2]);
    // No redraw: the tiles go as their cells are redrawn. _check stays set, so a later X
    // plays the cancel sound again until the next pop or fresh board.
    for (int i = 0; i < kCells; ++i) {
      checkPan[i] = 0;
    }
  }
  isXkey = 0;
}
