// Popping the selection, letting the board settle, and the end-of-board rules.
#include <SDL_mixer.h>

#include "board/board.h"
#include "input/buttons.h"
#include "view/view.h"

void PopAction() {
  for (int i = 0; i < kCells; ++i) {
    if (checkPan[i] != 0) {
      PAN[i] = 0;
    }
  }
  isBkey = 0;  // a held B acts again only when pressed anew
  PlaySound(wave[1]);
  score += static_cast<Uint32>(sum) * (static_cast<Uint32>(sum) - 1);
  _gu = static_cast<Uint8>(_gu - sum);
  for (int i = 0; i < kCells; ++i) {
    checkPan[i] = 0;
  }
  DrawBubble();
  PutDigit(score, 7, 246, 1);
  _check = 0;
  Rebuild();
  sum = 0;
  if (_gu <= 2) {
    Start(0);
    return;
  }
  CheckOver();
  if (_gu == _jogak) {
    GameOver();
  }
}

void Rebuild() {
  // Gravity: seven passes settle any column of seven.
  for (int pass = 0; pass < 7; ++pass) {
    for (int r = 6; r >= 1; --r) {
      for (int c = 0; c < 10; ++c) {
        if (PAN[c + 10 * r] != 0) {
          continue;
        }
        for (int rr = r; rr >= 1; --rr) {
          PAN[c + 10 * rr] = PAN[c + 10 * (rr - 1)];
        }
        PAN[c] = 0;
      }
    }
  }
  // Empty columns close up towards the right.
  for (int pass = 0; pass < 10; ++pass) {
    for (int c = 9; c >= 1; --c) {
      bool empty = true;
      for (int r = 0; r < 7; ++r) {
        if (PAN[c + 10 * r] != 0) {
          empty = false;
        }
      }
      if (!empty) {
        continue;
      }
      for (int cc = c; cc >= 1; --cc) {
        for (int r = 0; r < 7; ++r) {
          PAN[cc + 10 * r] = PAN[cc - 1 + 10 * r];
        }
      }
      for (int r = 0; r < 7; ++r) {
        PAN[10 * r] = 0;
      }
    }
  }
  DrawBubble();
}

void CheckOver() {
  // A group of two or more gets fewer labels than cells, so the total over all colours equals the
  // bubble count exactly when no two neighbours share a colour.
  Uint8 seen[7] = {0, 0, 0, 0, 0, 0, 0};
  Uint8 total = 0;
  for (Uint8 r = 0; r < 7; ++r) {
    for (Uint8 c = 0; c < 10; ++c) {
      const Uint8 k = PAN[c + 10 * r];
      if (k != 0 && seen[k] == 0) {
        Check(c, r, 0);
        total = static_cast<Uint8>(total + _jogak);
        seen[k] = 1;
      }
    }
  }
  _jogak = total;
  for (int i = 0; i < kCells; ++i) {
    checkPan[i] = 0;
  }
}

void GameOver() {
  _gameOver = 1;
  GAME = 0;
  isMenu = 1;
  ShowMenu(1);
  PutDigit(score, 7, 246, 1);
}
