// Start-up: SDL, the screen, the mixer and the embedded assets.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "app/app.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "view/assets.h"
#include "view/view.h"

namespace {

// A start-up failure's line, where it has always gone, and where the platform shows it to a
// player who has no console.
void Fail(std::FILE* stream, const char* head, const char* reason, const char* tail = "") {
  char line[512];
  SDL_snprintf(line, sizeof line, "%s%s%s", head, reason, tail);
  std::fprintf(stream, "%s\n", line);
  std::fflush(stream);
  ShowFailure(line);
}

// An asset that does not decode would draw nothing or crash later: say which one, and stop.
// The mixer is already playing by then; its thread must not outlive the process's exit.
bool Decoded(const void* asset, const char* name) {
  if (asset == NULL) {
    char head[64];
    SDL_snprintf(head, sizeof head, "Unable to decode embedded asset %s: ", name);
    Fail(stdout, head, SDL_GetError());
    Mix_CloseAudio();
    SDL_Quit();
    return false;
  }
  return true;
}

}  // namespace

int Init() {
  PrepareWindow();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    Fail(stdout, "Unable to init SDL: ", SDL_GetError());
    return 0;
  }
  DressWindow();
  screen = OpenScreen();
  if (screen == NULL) {
    Fail(stdout, "Unable to set 320x240 video: ", SDL_GetError());
    return 0;
  }
  WholePixels();
  if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256) < 0) {
    // Standard output stays silent here, as it always has on the console; a desktop without a
    // sound device would otherwise end with no word at all.
    Fail(stderr, "Unable to open the sound device: ", SDL_GetError(),
         "; to play without sound, set SDL_AUDIODRIVER=dummy");
    return 0;
  }

  // Each decode is checked at once, while SDL's error text still tells why.
  wave[0] = LoadSound(sChoice, sChoice_size);
  if (!Decoded(wave[0], "sChoice")) {
    return 0;
  }
  wave[1] = LoadSound(sPung, sPung_size);
  if (!Decoded(wave[1], "sPung")) {
    return 0;
  }
  wave[2] = LoadSound(sUn, sUn_size);
  if (!Decoded(wave[2], "sUn")) {
    return 0;
  }
  image = LoadSheet(iImage, iImage_size);
  if (!Decoded(image, "iImage")) {
    return 0;
  }
  bubble = LoadSheet(iBubble, iBubble_size);
  if (!Decoded(bubble, "iBubble")) {
    return 0;
  }
  KeySheet(bubble);
  KeySheet(image);
  InitMenu(iMenu, iMenu_size, 110, 80, 3, 6, 30);
  if (!Decoded(menu, "iMenu")) {
    return 0;
  }
  SetDigit(10, 13);
  if (!Decoded(digit, "iDigit")) {
    return 0;
  }

  // The badge is decoded on its first draw; make sure now that it will.
  SDL_Surface* badge = LoadSheet(iKelm, iKelm_size);
  if (!Decoded(badge, "iKelm")) {
    return 0;
  }
  SDL_FreeSurface(badge);
  return 1;
}
