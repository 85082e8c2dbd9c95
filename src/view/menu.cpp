// The menu panel: New game, Option, Quit game.
#include "board/board.h"
#include "view/view.h"

SDL_Surface* menu = NULL;
SDL_Rect _menu = {0, 0, 0, 0};
SDL_Rect _item = {0, 0, 0, 0};
Uint8 menuMax = 0;
Uint8 _currMenu = 0;

void InitMenu(const Uint8* data, Uint32 size, Sint16 x, Sint16 y,
              Uint8 count, Uint8 itemY, Uint8 itemH) {
  if (isMenu != 0) {
    return;
  }
  menu = LoadSheet(data, size);
  if (menu == NULL) {
    return;
  }
  const Uint16 half = static_cast<Uint16>(menu->w / 2);
  _menu.x = x;
  _menu.y = y;
  _menu.w = half;
  _menu.h = static_cast<Uint16>(menu->h);
  _item.x = 0;
  _item.y = itemY;
  _item.w = half;
  _item.h = itemH;
  menuMax = count;
  KeySheet(menu);
}

void ShowMenu(Uint8 highlight) {
  PutSurface(menu, screen, 0, 0, _menu.x, _menu.y, _menu.w, _menu.h);
  if (highlight != 0) {
    const int offset = _item.y + _currMenu * _item.h;
    PutSurface(menu, screen, static_cast<Sint16>(_item.x + _menu.w),
               static_cast<Sint16>(offset), static_cast<Sint16>(_menu.x + _item.x),
               static_cast<Sint16>(_menu.y + offset), _item.w, _item.h);
  }
}

void MenuItemUP() {
  _currMenu = _currMenu == 0 ? static_cast<Uint8>(menuMax - 1)
                             : static_cast<Uint8>(_currMenu - 1);
}

void MenuItemDOWN() {
  _currMenu = _currMenu < menuMax - 1 ? static_cast<Uint8>(_currMenu + 1) : 0;
}
