// The pointer's events, where they arrive on the main thread: a mouse, or the F200's touchscreen,
// which SDL reports as the left button at screen coordinates, on every build alike. A motion or a
// click only goes into the pointer record for the tick; the top bar alone acts at once, as the
// Start button. Coordinates are the 320 x 240 screen's; anything outside it, and on the desktop
// the borders around a scaled picture, is dropped.
#include "app/app.h"
#include "input/pointer.h"
#include "platform/desktop.h"

namespace {

const Uint16 kWidth = 320;
const Uint16 kHeight = 240;
const Uint16 kBar = 16;   // the top bar's height: the board starts below it
const Uint16 kCell = 32;  // cell (c, r) is the square at (32 c, 32 r + 16)
// The menu's items, 100 x 30 strips one under the other from (110, 86).
const Uint16 kItemX = 110;
const Uint16 kItemY = 86;
const Uint16 kItemW = 100;
const Uint16 kItemH = 30;
const Uint8 kItems = 3;

// A click travels as one byte, so that the tick takes it whole: kRightClick, or a left click's
// cell and the menu item under it, if any. A place on the board alone is 1 + cell; on an item
// it is kOnItem + 30 item + (cell - 20): the items lie over rows 2 to 4 only, cells 20 to 49.
const Uint8 kOnItem = 71;
const Uint8 kFirstItemCell = 20;
const Uint8 kRightClick = 255;
typedef Uint8 ItemsLieOverRows2To4[kItemY >= kBar + 2 * kCell &&
                                           kItemY + kItems * kItemH <= kBar + 5 * kCell &&
                                           kOnItem + 30 * kItems <= kRightClick
                                       ? 1
                                       : -1];

// 1 + the cell under (x, y), 0 off the board.
Uint8 CellAt(Uint16 x, Uint16 y) {
  if (y < kBar) {
    return 0;
  }
  return static_cast<Uint8>(1 + x / kCell + 10 * ((y - kBar) / kCell));
}

// 1 + the menu item under (x, y), 0 off the items.
Uint8 ItemAt(Uint16 x, Uint16 y) {
  if (x < kItemX || x >= kItemX + kItemW || y < kItemY || y >= kItemY + kItems * kItemH) {
    return 0;
  }
  return static_cast<Uint8>(1 + (y - kItemY) / kItemH);
}

void Aim(Uint16 x, Uint16 y) {
  pointerCell = CellAt(x, y);
  pointerItem = ItemAt(x, y);
}

void LeftClick(Uint16 x, Uint16 y) {
  const Uint8 cell = CellAt(x, y);
  const Uint8 item = ItemAt(x, y);
  if (item != 0) {
    PushClick(static_cast<Uint8>(kOnItem + 30 * (item - 1) + (cell - 1 - kFirstItemCell)));
  } else {
    PushClick(cell);
  }
}

}  // namespace

PointerClick ReadClick(Uint8 click) {
  PointerClick read;
  read.cell = -1;
  read.item = -1;
  read.right = click == kRightClick ? 1 : 0;
  if (click >= 1 && click < kOnItem) {
    read.cell = static_cast<Sint8>(click - 1);
  } else if (click >= kOnItem && click < kOnItem + 30 * kItems) {
    read.item = static_cast<Sint8>((click - kOnItem) / 30);
    read.cell = static_cast<Sint8>(kFirstItemCell + (click - kOnItem) % 30);
  }
  return read;
}

bool PointerEvent(const SDL_Event& event, SDL_Event& button) {
  if (event.type == SDL_MOUSEMOTION) {
    Uint16 x = event.motion.x;
    Uint16 y = event.motion.y;
    if (x < kWidth && y < kHeight && PointerPlace(x, y)) {
      Aim(x, y);
    }
    return false;
  }
  // A click is its press; releases mean nothing, so a held button acts once.
  if (event.type != SDL_MOUSEBUTTONDOWN || event.button.x >= kWidth ||
      event.button.y >= kHeight) {
    return false;
  }
  const bool wheel =
      event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN;
  if (!wheel && !PointerOnPicture(event.motion.x, event.motion.y)) {
    return false;  // a click on the borders around a scaled picture
  }
  switch (event.button.button) {
    case SDL_BUTTON_LEFT:
      Aim(event.button.x, event.button.y);
      if (event.button.y < kBar) {
        StartButton();
      } else {
        LeftClick(event.button.x, event.button.y);
      }
      return false;
    case SDL_BUTTON_RIGHT:
      PushClick(kRightClick);
      return false;
    case SDL_BUTTON_WHEELUP:
    case SDL_BUTTON_WHEELDOWN:
      button = ButtonEvent(SDL_JOYBUTTONDOWN, event.button.button == SDL_BUTTON_WHEELUP ? 16 : 17);
      return true;
    default:
      return false;  // the middle button, and numbers no mouse of ours has
  }
}

void PointerRests() {
  Uint16 x = 0xFFFF;
  Uint16 y = 0xFFFF;
  if (PointerPlace(x, y) && x < kWidth && y < kHeight) {
    Aim(x, y);
  }
}
