// The menu panel: New game, Option, Quit game.
#include "board/board.h"
#include "view/view.h"

SDL_Surface* menu = nullptr;
SDL_Rect _menu = {0, 0, 0, 0};
SDL_Rect _item = {0, 0, 0, 0};
std::uint8_t menuMax = 0;
std::uint8_t _currMenu = 0;

void InitMenu(const std::uint8_t* data, std::uint32_t size, std::int16_t x, std::int16_t y,
              std::uint8_t count, std::uint8_t itemY, std::uint8_t itemH) {
  if (isMenu != 0) {
    return;
  }
  menu = LoadSheet(data, size);
  if (menu == nullptr) {
    return;
  }
  const auto half = static_cast<std::uint16_t>(menu->w / 2);
  _menu = {x, y, half, static_cast<std::uint16_t>(menu->h)};
  _item = {0, itemY, half, itemH};
  menuMax = count;
  KeySheet(menu);
}

void ShowMenu(std::uint8_t highlight) {
  PutSurface(menu, screen, 0, 0, _menu.x, _menu.y, _menu.w, _menu.h);
  if (highlight != 0) {
    const int offset = _item.y + _currMenu * _item.h;
    PutSurface(menu, screen, static_cast<std::int16_t>(_item.x + _menu.w),
               static_cast<std::int16_t>(offset), static_cast<std::int16_t>(_menu.x + _item.x),
               static_cast<std::int16_t>(_menu.y + offset), _item.w, _item.h);
  }
}

void MenuItemUP() {
  _currMenu = _currMenu == 0 ? static_cast<std::uint8_t>(menuMax - 1)
                             : static_cast<std::uint8_t>(_currMenu - 1);
}

void MenuItemDOWN() {
  _currMenu = _currMenu < menuMax - 1 ? static_cast<std::uint8_t>(_currMenu + 1) : 0;
}
