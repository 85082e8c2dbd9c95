// The rules that hold for the game state between runs of the tick.
#include "state_check.h"

#include <sstream>

#include "board/board.h"
#include "view/view.h"

namespace {

// Cells lie row by row from the top, ten to a row: column 3 of row 2 is 3 + 20 = 23.
int At(int c, int r) { return c + 10 * r; }

std::string Say(const std::ostringstream& why) { return why.str(); }

}  // namespace

// The checks run in a fixed order and stop at the first fault, since later ones lean on earlier
// ones: the bubble count is taken over valid cells, and the check for empty columns needs settled
// columns.
std::string StateFault() {
  std::ostringstream why;

  int bubbles = 0;
  for (int i = 0; i < kCells; ++i) {
    if (PAN[i] > 5) {
      why << "PAN[" << i << "] holds " << int{PAN[i]} << ", not a colour";
      return Say(why);
    }
    bubbles += PAN[i] != 0 ? 1 : 0;
  }
  if (_gu != bubbles) {
    why << "_gu is " << int{_gu} << " but the board holds " << bubbles << " bubbles";
    return Say(why);
  }
  if (_gu <= 2) {
    why << "only " << int{_gu} << " bubbles left and no fresh board dealt";
    return Say(why);
  }

  // Between runs the board has always settled: a pop is followed by Rebuild, a deal is full.
  for (int c = 0; c < 10; ++c) {
    // Comparing neighbours is enough: a gap anywhere under a bubble puts some bubble directly over
    // an empty cell. Row 0 has nothing above it, so the loop starts at 1.
    for (int r = 1; r < 7; ++r) {
      if (PAN[At(c, r)] == 0 && PAN[At(c, r - 1)] != 0) {
        why << "bubble at column " << c << " row " << r - 1 << " floats over an empty cell";
        return Say(why);
      }
    }
  }
  // Bubbles are known to rest on the bottom row here, so an empty cell in row 6 means an empty
  // column. Empty columns may stand only on the left: a bottom row starting 2.3 fails at column 1.
  for (int c = 1; c < 10; ++c) {
    if (PAN[At(c - 1, 6)] != 0 && PAN[At(c, 6)] == 0) {
      why << "empty column " << c << " right of a non-empty one";
      return Say(why);
    }
  }

  // The selection: nothing, or one label on bubbles of one colour, counted in sum.
  int marked = 0;
  std::uint8_t label = 0;
  std::uint8_t colour = 0;
  for (int i = 0; i < kCells; ++i) {
    if (checkPan[i] == 0) {
      continue;
    }
    if (PAN[i] == 0) {
      why << "checkPan[" << i << "] marks an empty cell";
      return Say(why);
    }
    // The first marked cell sets the label and colour that the rest must match.
    if (marked == 0) {
      label = checkPan[i];
      colour = PAN[i];
    } else if (checkPan[i] != label) {
      why << "checkPan holds labels " << int{label} << " and " << int{checkPan[i]};
      return Say(why);
    } else if (PAN[i] != colour) {
      why << "the selection spans colours " << int{colour} << " and " << int{PAN[i]};
      return Say(why);
    }
    ++marked;
  }
  // With nothing marked, _check and sum are not looked at.
  if (marked != 0 && (_check != 1 || sum != marked)) {
    why << "a selection of " << marked << " cells with _check " << int{_check} << " and sum "
        << int{sum};
    return Say(why);
  }

  if (mx < 0 || mx >= boardXmax || my < 0 || my >= boardYmax || ox < 0 || ox >= boardXmax ||
      oy < 0 || oy >= boardYmax) {
    why << "cursor (" << int{mx} << ", " << int{my} << "), run start (" << int{ox} << ", "
        << int{oy} << ") off the board";
    return Say(why);
  }
  const int stepX = moveX;
  const int stepY = moveY;
  if (stepX < -1 || stepX > 1 || stepY < -1 || stepY > 1) {
    why << "cursor steps " << stepX << ", " << stepY;
    return Say(why);
  }

  // Play, menu during play, game over: no other mix of the three flags.
  const bool play = GAME == 1 && isMenu == 0 && _gameOver == 0;
  const bool paused = GAME == 1 && isMenu == 1 && _gameOver == 0;
  const bool over = GAME == 0 && isMenu == 1 && _gameOver == 1;
  if (!play && !paused && !over) {
    why << "mode GAME " << int{GAME} << " isMenu " << int{isMenu} << " _gameOver "
        << int{_gameOver};
    return Say(why);
  }
  if (over) {
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 10; ++c) {
        const std::uint8_t k = PAN[At(c, r)];
        // Looking right and down finds every pair from its left or upper cell. Without c < 9,
        // column 9 would be compared with column 0 of the next row.
        if (k != 0 && ((c < 9 && PAN[At(c + 1, r)] == k) || (r < 6 && PAN[At(c, r + 1)] == k))) {
          why << "game over with a move left at column " << c << " row " << r;
          return Say(why);
        }
      }
    }
  }
  if (_currMenu >= 3) {
    why << "menu item " << int{_currMenu} << " highlighted";
    return Say(why);
  }
  return "";
}

std::string VolumeFault() {
  if (_VOLUME < 0) {
    return "volume " + std::to_string(int{_VOLUME});
  }
  return "";
}
