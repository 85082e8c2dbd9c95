// The desktop window: the desktop library's hints, the window's title and icon, and switching
// between full screen and a window. The handheld builds have none of it.
#include <math.h>
#include <stdlib.h>

#include "app/app.h"
#include "platform/desktop.h"
#include "platform/lock.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "view/assets.h"
#include "view/view.h"

namespace {

const Uint16 kWidth = 320;
const Uint16 kHeight = 240;
// What a title bar and the edges take, where the window manager has not said yet: it tells
// only once it has framed the window, and a full-screen window has no frame.
const Uint16 kFrameW = 8;
const Uint16 kFrameH = 40;

// The screen's size before the first mode set, for a desktop that publishes no work area.
Uint16 desktopW = 0;
Uint16 desktopH = 0;
// The frame last seen around the window; 0 until there has been one.
Uint16 frameW = 0;
Uint16 frameH = 0;
// The player's own window size or place, set before the game started, which the game keeps to.
bool playerScaling = false;
bool playerPlace = false;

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

// The largest whole scale at which the window, frame and all, fits where windows may go, or the
// player's own; and the window's frame centred there.
void PlaceWindow() {
  DesktopArea area;
  if (!WorkArea(area)) {
    area.x = 0;
    area.y = 0;
    area.w = desktopW;
    area.h = desktopH;
  }
  // The frame the window manager told of when the window last had one, or an allowance.
  const bool told = frameW > 0 || frameH > 0;
  const int edgesW = told ? frameW : kFrameW;
  const int edgesH = told ? frameH : kFrameH;
  double scale = 1;
  while (kWidth * (scale + 1) + edgesW <= area.w && kHeight * (scale + 1) + edgesH <= area.h) {
    ++scale;
  }
  const char* own = getenv("SDL12COMPAT_WINDOW_SCALING");
  if (playerScaling && own != NULL) {
    scale = atof(own);
    if (scale <= 0 || scale > 16) {
      scale = 1;
    }
  }
  int w = static_cast<int>(floor(kWidth * scale + 0.5));
  int h = static_cast<int>(floor(kHeight * scale + 0.5));
  if (SizedByWindowManager(static_cast<Uint16>(w), static_cast<Uint16>(h))) {
    return;  // the library fits the picture to the window as it is
  }
  if (!ResizeWindow(static_cast<Uint16>(w), static_cast<Uint16>(h))) {
    w = kWidth;  // the library keeps the window at the picture's size
    h = kHeight;
  }
  if (!playerPlace) {
    const int x = area.x + (area.w - (w + edgesW)) / 2;
    const int y = area.y + (area.h - (h + edgesH)) / 2;
    MoveWindow(x > area.x ? x : area.x, y > area.y ? y : area.y);
  }
}

// Full screen to a window at a whole scale, or back. The desktop library's toggle gives back a
// window of 320 x 240: it is made larger at once, and the picture shown whole in it. The caller
// holds the tick's lock: nothing draws meanwhile.
void SwitchWindow() {
  const bool toWindow = (screen->flags & SDL_FULLSCREEN) != 0;
  if (!toWindow) {
    FrameExtents(frameW, frameH);  // the real frame, for the next window
  }
  if (SDL_WM_ToggleFullScreen(screen) == 0) {
    return;  // a library or driver that cannot: nothing changed
  }
  if (toWindow) {
    PlaceWindow();
  }
  PresentScreen();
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
  // The window's class, which the desktop entry's StartupWMClass names; on Wayland the app id,
  // which is the desktop entry's own name, so that a dock finds its icon.
  Hint("SDL_VIDEO_X11_WMCLASS", "bubblegrid");
  Hint("SDL_VIDEO_WAYLAND_WMCLASS", "io.github.bubblegrid");
  // A Wayland session: through XWayland the compositor stretches the window at a fractional
  // scale, while a window of Wayland's own is drawn in the output's pixels. X11 where SDL 2
  // cannot open Wayland; classic SDL has no Wayland at all.
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if (wayland != NULL && *wayland != '\0' && WaylandWindows()) {
    Hint("SDL_VIDEODRIVER", "wayland,x11");
  }
  playerScaling = getenv("SDL12COMPAT_WINDOW_SCALING") != NULL;
  playerPlace = getenv("SDL_VIDEO_WINDOW_POS") != NULL || getenv("SDL_VIDEO_CENTERED") != NULL;
}

void DressWindow() {
  if (kPlatform.desktop == 0) {
    return;
  }
  // Only now, before the first mode set, is this the desktop's size rather than the game's.
  const SDL_VideoInfo* video = SDL_GetVideoInfo();
  if (video != NULL && video->current_w > 0 && video->current_h > 0) {
    desktopW = static_cast<Uint16>(video->current_w);
    desktopH = static_cast<Uint16>(video->current_h);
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

void WholePixels() {
  if (kPlatform.desktop != 0) {
    ScaleByWholePixels();
  }
}

bool WindowKey(const SDL_Event& event) {
  if (kPlatform.desktop == 0 || event.type != SDL_KEYDOWN) {
    return false;
  }
  const SDLKey key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  const bool f11 = key == SDLK_F11 && (kPlatform.windowKeys & kF11Key) != 0;
  const bool altEnter = key == SDLK_RETURN && alt && (kPlatform.windowKeys & kAltEnterKey) != 0;
  if (!f11 && !altEnter) {
    return false;
  }
  // Not in the middle of a run's drawing and present.
  ScopedLock hold(tickLock);
  ForgetPresent();  // the switch's own present must go out, the picture unchanged or not
  if (!ShellFullScreen() && !SwitchScreen()) {
    SwitchWindow();
  }
  return true;
}
