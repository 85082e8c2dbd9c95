// Decoding the embedded sheets and sounds, and the drawing primitives every other drawing uses.
#include "view/view.h"

SDL_Surface* screen = nullptr;
SDL_Surface* image = nullptr;
SDL_Surface* bubble = nullptr;
Mix_Chunk* wave[3] = {nullptr, nullptr, nullptr};

SDL_Surface* LoadSheet(const std::uint8_t* data, std::uint32_t size) {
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

Mix_Chunk* LoadSound(const std::uint8_t* data, std::uint32_t size) {
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
}

void PutSurface(SDL_Surface* src, SDL_Surface* dst, std::int16_t sx, std::int16_t sy,
                std::int16_t dx, std::int16_t dy, std::uint16_t w, std::uint16_t h) {
  SDL_Rect from = {sx, sy, w, h};
  SDL_Rect to = {dx, dy, 0, 0};
  SDL_UpperBlit(src, &from, dst, &to);
}

void FillRec(SDL_Surface* dst, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
             std::uint16_t colour) {
  SDL_Rect area = {x, y, w, h};
  SDL_FillRect(dst, &area, colour);
}

std::uint16_t _565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

void PresentScreen() {
  SDL_UpdateRect(screen, 0, 0, 320, 240);
}
