// Decoding the embedded sheets and sounds, the drawing primitives every other drawing uses, the
// present and the sound device.
//
// Where start-up turns it on, a present of the very picture presented last is left out: the
// window already shows it, and on the desktop library every present is a scale and an upload of
// the whole window. Comparing the 150 KB costs far less. Anything that makes the window lose its
// picture forgets the last present, so the next one goes out.
#include <stdlib.h>
#include <string.h>

#include "platform/shared_byte.h"
#include "view/view.h"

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

namespace {

const int kRowBytes = 320 * 2;
bool skipSame = false;
bool soundSleeps = false;
bool soundPaused = false;
Uint8* presented = NULL;  // the picture last presented, row after row; NULL: none kept yet
// Counts ForgetPresent calls; only the main thread writes it, so no call is ever lost.
SharedByte<Uint8> forgets = {0};
Uint8 forgetsSeen = 0;
Uint32 presents = 0;

// Whether the screen holds the picture presented last; when not, it becomes that picture.
bool SameAsPresented() {
  const Uint8 forgot = forgets;
  bool same = forgot == forgetsSeen && presented != NULL;
  forgetsSeen = forgot;
  if (presented == NULL) {
    presented = static_cast<Uint8*>(malloc(240 * kRowBytes));
    if (presented == NULL) {
      return false;
    }
  }
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
    return false;
  }
  const Uint8* row = static_cast<const Uint8*>(screen->pixels);
  for (int y = 0; y < 240; ++y, row += screen->pitch) {
    Uint8* kept = presented + y * kRowBytes;
    if (same && memcmp(kept, row, kRowBytes) != 0) {
      same = false;
    }
    if (!same) {
      memcpy(kept, row, kRowBytes);
    }
  }
  if (SDL_MUSTLOCK(screen)) {
    SDL_UnlockSurface(screen);
  }
  return same;
}

}  // namespace

void PresentScreen() {
  if (skipSame && SameAsPresented()) {
    return;
  }
  SDL_UpdateRect(screen, 0, 0, 320, 240);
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

void SleepWhenSilent(bool on) {
  soundSleeps = on;
  if (!on && soundPaused) {
    SDL_PauseAudio(0);
    soundPaused = false;
  }
}

void PlaySound(Mix_Chunk* chunk) {
  // Awake before the sound is handed over, so the device's next period already mixes it.
  if (soundPaused) {
    SDL_PauseAudio(0);
    soundPaused = false;
  }
  Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

void QuietSound() {
  if (soundSleeps && !soundPaused && Mix_Playing(-1) == 0) {
    SDL_PauseAudio(1);
    soundPaused = true;
  }
}
