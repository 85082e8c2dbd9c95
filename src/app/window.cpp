// The desktop window: the desktop library's hints, the window's title and icon, and switching
// between full screen and a window. The handheld builds have none of it.
#include <stdlib.h>

#include "app/app.h"
#include "platform/lock.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "view/assets.h"
#include "view/view.h"

namespace {

// The player's own setting wins.
void Hint(const char* name, const char* value) {
  SetEnvDefault(name, value);
}

// One bit a pixel, most significant first, set where the icon is not the sheets' pure green.
void IconMask(SDL_Surface* icon, Uint8* mask) {
  SDL_Surface* rgb =
      SDL_CreateRGBSurface(SDL_SWSURFACE, icon->w, icon->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  if (rgb == NULL) {
    return;  // the mask stays all set: a square icon
  }
  SDL_BlitSurface(icon, NULL, rgb, NULL);
  SDL_LockSurface(rgb);
  const int rowBytes = (icon->w + 7) / 8;
  for (int y = 0; y < icon->h; ++y) {
    const Uint32* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < icon->w; ++x) {
      if ((row[x] & 0xFFFFFF) == 0x00FF00) {
        mask[y * rowBytes + x / 8] &= static_cast<Uint8>(~(0x80 >> (x % 8)));
      }
    }
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
}

}  // namespace

void PrepareWindow() {
  if (kPlatform.desktop == 0) {
    return;
  }
  // sdl12-compat scales the 320 x 240 picture up through SDL 2: nearest-neighbour keeps the
  // pixels crisp, and the software renderer without framebuffer acceleration keeps libGL,
  // Mesa and LLVM out of the process (about 90 MiB). No one of them does it alone.
  Hint("SDL12COMPAT_SCALE_METHOD", "nearest");
  Hint("SDL_RENDER_DRIVER", "software");
  Hint("SDL_FRAMEBUFFER_ACCELERATION", "0");
  // The window's class, which the desktop entry's StartupWMClass names.
  Hint("SDL_VIDEO_X11_WMCLASS", "bubblegrid");
}

void DressWindow() {
  if (kPlatform.desktop == 0) {
    return;
  }
  SDL_WM_SetCaption("bubblegrid", "bubblegrid");
  SDL_Surface* icon = LoadSheet(iIcon, iIcon_size);
  if (icon == NULL) {
    return;  // a window without its icon is still a window
  }
  Uint8 mask[32 * 32 / 8];
  for (unsigned i = 0; i < sizeof mask; ++i) {
    mask[i] = 0xFF;
  }
  if (icon->w == 32 && icon->h == 32) {
    IconMask(icon, mask);
  }
  // The key as well as the mask: the desktop library draws the icon from its colour key.
  KeySheet(icon);
  SDL_WM_SetIcon(icon, mask);
  SDL_FreeSurface(icon);
}

bool WindowKey(const SDL_Event& event) {
  if (kPlatform.desktop == 0 || event.type != SDL_KEYDOWN) {
    return false;
  }
  const SDLKey key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key != SDLK_F11 && !(key == SDLK_RETURN && alt)) {
    return false;
  }
  // Not in the middle of a run's drawing and present.
  ScopedLock hold(tickLock);
  if (!SwitchScreen()) {
    SDL_WM_ToggleFullScreen(screen);
  }
  return true;
}
