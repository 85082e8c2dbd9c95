// Decoding the embedded sheets and sounds, the drawing primitives every other drawing uses, and
// the present.
//
// Where start-up turns it on, a present of the very picture presented last is left out: the
// window already shows it, and on the desktop library every present is a scale and an upload of
// the whole window. A digest of the 150 KB costs far less. Anything that makes the window lose
// its picture forgets the last present, so the next one goes out.
#include <string.h>

#include "platform/screen.h"
#include "platform/shared_byte.h"
#include "view/view.h"

SDL_Surface* screen = NULL;
SDL_Surface* image = NULL;
SDL_Surface* bubble = NULL;
Mix_Chunk* wave[3] = {NULL, NULL, NULL};

SDL_Surface* LoadSheet(const Uint8* data, Uint32 size) {
  SDL_Surface* sheet = SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
  if (sheet == NULL || sheet->format->Amask == 0) {
    return sheet;
  }
  // The SDL 2 based libraries give a 32-bit BMP an alpha mask, and from sdl12-compat 1.2.62 on
  // a surface with one ignores its colour key, alpha turned off or not. The fourth byte is
  // padding here, so a copy without the mask is the same picture, and it keys.
  SDL_PixelFormat opaque = *sheet->format;
  opaque.Amask = 0;
  opaque.Ashift = 0;
  opaque.Aloss = 8;
  SDL_Surface* copy = SDL_ConvertSurface(sheet, &opaque, SDL_SWSURFACE);
  SDL_FreeSurface(sheet);
  return copy;
}

void KeySheet(SDL_Surface* sheet) {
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

namespace {

bool skipSame = false;
// A digest of the picture last presented, and whether there is one to compare with.
Uint64 presentedDigest = 0;
bool digestKept = false;
// Counts ForgetPresent calls; only the main thread writes it, so no call is ever lost.
SharedByte<Uint8> forgets = {0};
Uint8 forgetsSeen = 0;
Uint32 presents = 0;

// 64 bits of the whole picture, each word mixed into all of them: two pictures that differ
// anywhere give the same digest about once in 2^64, where a kept copy would cost 150 KB.
Uint64 Digest(const SDL_Surface* surface) {
  // C++98 has no 64-bit literals.
  const Uint64 mix = static_cast<Uint64>(0xFF51AFD7u) << 32 | 0xED558CCDu;
  Uint64 digest = static_cast<Uint64>(0x9E3779B9u) << 32 | 0x7F4A7C15u;
  const Uint8* row = static_cast<const Uint8*>(surface->pixels);
  for (int y = 0; y < 240; ++y, row += surface->pitch) {
    for (int x = 0; x < 320 * 2; x += 8) {
      Uint64 word;
      memcpy(&word, row + x, 8);
      digest = (digest ^ word) * mix;
      digest ^= digest >> 29;
    }
  }
  return digest;
}

// Whether the screen holds the picture presented last; when not, it becomes the one to compare.
bool SameAsPresented() {
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
    return false;
  }
  const Uint64 digest = Digest(screen);
  if (SDL_MUSTLOCK(screen)) {
    SDL_UnlockSurface(screen);
  }
  const Uint8 forgot = forgets;
  const bool same = digestKept && forgot == forgetsSeen && digest == presentedDigest;
  forgetsSeen = forgot;
  presentedDigest = digest;
  digestKept = true;
  return same;
}

}  // namespace

void PresentScreen() {
  if (skipSame && SameAsPresented()) {
    return;
  }
  SDL_UpdateRect(screen, 0, 0, 320, 240);
  ShowScreen();  // where the screen is not the window itself
  ++presents;
}

void SkipSamePresents(bool on) {
  skipSame = on;
  forgets = static_cast<Uint8>(forgets + 1);
}

void ForgetPresent() {
  forgets = static_cast<Uint8>(forgets + 1);
}

Uint32 PresentsMade() {
  return presents;
}
