// The score digits.
#include "view/assets.h"
#include "view/view.h"

SDL_Surface* digit = nullptr;
std::uint8_t _dig_width = 0, _dig_height = 0;
std::uint32_t _dig_back = 0;

void SetDigit(std::uint8_t w, std::uint8_t h) {
  _dig_width = w;
  _dig_height = h;
  digit = LoadSheet(iDigit, iDigit_size);
  if (digit != nullptr) {
    KeySheet(digit);
  }
  _dig_back = 0;
}

void SetDigitBack(std::uint32_t colour) {
  _dig_back = colour;
  if (colour == 0 && digit != nullptr) {
    KeySheet(digit);
  }
}

void PutDigit(std::uint32_t value, std::uint8_t count, std::int16_t x, std::int16_t y) {
  for (int i = 0; i < count; ++i) {
    const auto cx = static_cast<std::int16_t>(x + (count - 1 - i) * _dig_width);
    if (_dig_back != 0) {
      SDL_Rect cell = {cx, y, _dig_width, _dig_height};
      SDL_FillRect(screen, &cell, _dig_back);
    }
    PutSurface(digit, screen, static_cast<std::int16_t>(_dig_width * (value % 10)), 0, cx, y,
               _dig_width, _dig_height);
    value /= 10;
  }
}
