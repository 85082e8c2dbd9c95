// Decoding the embedded sheets and sounds, and the drawing primitives every other drawing uses.
#include "view/view.h"

#include "platform/screen.h"

SDL_Surface* screen = NULL;
SDL_Surface* image = NULL;
SDL_Surface* bubble = NULL;
Mix_Chunk* wave[3] = {NULL, NULL, NULL};

SDL_Surface* LoadSheet(const Uint8* data, Uint32 size) {
  return SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
}

void KeySheet(SDL_Surface* sheet) {
  // Some SDL 1.2 builds give a 32-bit BMP an alpha mask; its fourth byte is padding here, and
  // blending it would drop the colour key.
  if (sheet->format->Amask != 0) {
    SDL_SetAlpha(sheet, 0, SDL_ALPHA_OPAQUE);
  }
  SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, 0x00FF00);
}

Mix_Chunk* LoadSound(const Uint8* data, Uint32 size) {
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
}

void PutSurface(SDL_Surface* src, SDL_Surface* dst, Sint16 sx, Sint16 sy,
                Sint16 dx, Sint16 dy, Uint16 w, Uint16 h) {
  SDL_Rect from = {sx, sy, w, h};
  SDL_Rect to = {dx, dy, 0, 0};
  SDL_UpperBlit(src, &from, dst, &to);
}

void FillRec(SDL_Surface* dst, Sint16 x, Sint16 y, Uint16 w, Uint16 h,
             Uint16 colour) {
  SDL_Rect area = {x, y, w, h};
  SDL_FillRect(dst, &area, colour);
}

Uint16 _565(Uint8 r, Uint8 g, Uint8 b) {
  return static_cast<Uint16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

void PresentScreen() {
  SDL_UpdateRect(screen, 0, 0, 320, 240);
  ShowScreen();  // where the screen is not the window itself
}
