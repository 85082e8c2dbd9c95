// The score digits.
#include "view/assets.h"
#include "view/view.h"

SDL_Surface* digit = NULL;
Uint8 _dig_width = 0, _dig_height = 0;
Uint32 _dig_back = 0;

void SetDigit(Uint8 w, Uint8 h) {
  _dig_width = w;
  _dig_height = h;
  digit = LoadSheet(iDigit, iDigit_size);
  if (digit != NULL) {
    KeySheet(digit);
  }
  _dig_back = 0;
}

void SetDigitBack(Uint32 colour) {
  _dig_back = colour;
  if (colour == 0 && digit != NULL) {
    KeySheet(digit);
  }
}

void PutDigit(Uint32 value, Uint8 count, Sint16 x, Sint16 y) {
  for (int i = 0; i < count; ++i) {
    const Sint16 cx = static_cast<Sint16>(x + (count - 1 - i) * _dig_width);
    if (_dig_back != 0) {
      SDL_Rect cell = {cx, y, _dig_width, _dig_height};
      SDL_FillRect(screen, &cell, _dig_back);
    }
    PutSurface(digit, screen, static_cast<Sint16>(_dig_width * (value % 10)), 0, cx, y,
               _dig_width, _dig_height);
    value /= 10;
  }
}
