// Where the board still has a move, for the tests that play one.
#pragma once
#include "board/board.h"

// The first bubble, in reading order, with a neighbour of its own colour to its right or below
// it; -1 where no two neighbours share a colour.
inline int FirstPairCell() {
  for (int cell = 0; cell < kCells; ++cell) {
    const int c = cell % 10, r = cell / 10;
    if (PAN[cell] != 0 && ((c < 9 && PAN[cell + 1] == PAN[cell]) || (r < 6 && PAN[cell + 10] == PAN[cell]))) {
      return cell;
    }
  }
  return -1;
}
