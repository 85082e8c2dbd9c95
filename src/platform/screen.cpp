// The screen and the scaled window. Classic SDL 1.2 does not scale, and a 320 x 240 full-screen
// mode is one that today's displays lack; so where the record asks for it the game draws on a
// surface of its own exactly as everywhere, and each present copies it, nearest neighbour, into
// a window at the largest whole scale the desktop has room for. A handheld whose screen is not
// 320 x 240 gets the same copy in a full-screen mode of the screen's own size.
#include "platform/screen.h"

#include <stdlib.h>
#include <string.h>

#include "platform/os.h"
#include "platform/platform.h"
#include "platform/shell.h"

namespace {

const int kWidth = 320;
const int kHeight = 240;

SDL_Surface* picture = NULL;  // the screen the game draws on, where it is not the window
SDL_Surface* window = NULL;   // the video surface the picture is copied into
int desktopW = 0;             // the desktop's size, read before the first video mode
int desktopH = 0;
Uint8 windowScale = 1;  // the scale of the picture in a window
Uint8 full = 0;         // 1: full screen at the desktop's size
Uint8 fitted = 0;       // 1: the handheld's full-screen mode at its screen's size, for good
ScreenPlace place = {0, 0, 0};
int windowDepth = 0;        // the depth asked of the window; 0: the desktop's
Uint32* windowPixel = NULL;  // each screen pixel value as the window's, where the formats differ

// The table from the screen's pixel values to the window's, or none where they are the same.
bool Translate() {
  const SDL_PixelFormat* in = picture->format;
  const SDL_PixelFormat* out = window->format;
  if (in->BytesPerPixel == out->BytesPerPixel && in->Rmask == out->Rmask &&
      in->Gmask == out->Gmask && in->Bmask == out->Bmask) {
    SDL_free(windowPixel);
    windowPixel = NULL;
    return true;
  }
  if (windowPixel == NULL) {
    windowPixel = static_cast<Uint32*>(SDL_malloc(65536 * sizeof(Uint32)));
    if (windowPixel == NULL) {
      SDL_OutOfMemory();
      return false;
    }
  }
  for (Uint32 value = 0; value < 65536; ++value) {
    Uint8 r, g, b;
    SDL_GetRGB(value, picture->format, &r, &g, &b);
    windowPixel[value] = SDL_MapRGB(window->format, r, g, b);
  }
  return true;
}

// The window or the full screen, with the picture placed in it; false when SDL refuses.
bool SetMode() {
  // Centred, in a window and (the same rule) in full screen, unless the player placed it.
  if (getenv("SDL_VIDEO_WINDOW_POS") == NULL) {
    SetEnvDefault("SDL_VIDEO_CENTERED", "1");
  }
  int w = kWidth * windowScale;
  int h = kHeight * windowScale;
  Uint32 flags = SDL_SWSURFACE;
  if (full != 0) {
    // A window without a frame over the whole desktop: no mode change, the desktop's own size.
    // A desktop smaller than the picture shows it at 1 x, cut by the screen's edges. A handheld
    // gets its full-screen mode of the screen's own size, whatever it is; the copy cuts there.
    if (fitted != 0) {
      w = desktopW;
      h = desktopH;
      flags |= SDL_FULLSCREEN;
    } else {
      w = desktopW > kWidth ? desktopW : kWidth;
      h = desktopH > kHeight ? desktopH : kHeight;
      flags |= SDL_NOFRAME;
    }
  }
  // The desktop's own depth spares the system a conversion of every present; a depth the copy
  // does not write is asked for as 16 bits, which SDL converts.
  SDL_Surface* shown = SDL_SetVideoMode(w, h, windowDepth, flags | SDL_ANYFORMAT);
  if (shown != NULL && shown->format->BytesPerPixel != 2 && shown->format->BytesPerPixel != 4) {
    shown = SDL_SetVideoMode(w, h, 16, flags);
  }
  if (shown == NULL) {
    return false;
  }
  window = shown;
  if (!Translate()) {
    return false;
  }
  place.scale = full != 0 ? FitScale(window->w, window->h) : windowScale;
  place.x = static_cast<Sint16>((window->w - kWidth * place.scale) / 2);
  place.y = static_cast<Sint16>((window->h - kHeight * place.scale) / 2);
  SDL_FillRect(window, NULL, SDL_MapRGB(window->format, 0, 0, 0));
  return true;
}

// count pixels of a row of the picture, each repeated scale times, into a row of the window:
// the same values where the formats are the same, else through the table.
void ScaleRow(const Uint16* from, Uint8* to, int count) {
  const Uint8 scale = place.scale;
  if (windowPixel == NULL || window->format->BytesPerPixel == 2) {
    Uint16* out = reinterpret_cast<Uint16*>(to);
    for (int x = 0; x < count; ++x) {
      const Uint16 pixel =
          windowPixel == NULL ? from[x] : static_cast<Uint16>(windowPixel[from[x]]);
      for (int i = 0; i < scale; ++i) {
        *out++ = pixel;
      }
    }
    return;
  }
  Uint32* out = reinterpret_cast<Uint32*>(to);
  for (int x = 0; x < count; ++x) {
    const Uint32 pixel = windowPixel[from[x]];
    for (int i = 0; i < scale; ++i) {
      *out++ = pixel;
    }
  }
}

// A point of the window as a point of the picture; false on the border beside it.
bool PicturePoint(Uint16& x, Uint16& y) {
  const int px = x - place.x;
  const int py = y - place.y;
  if (px < 0 || py < 0 || px >= kWidth * place.scale || py >= kHeight * place.scale) {
    return false;
  }
  x = static_cast<Uint16>(px / place.scale);
  y = static_cast<Uint16>(py / place.scale);
  return true;
}

// The surface the game draws on, made once.
bool MakePicture() {
  if (picture == NULL) {
    // The game's own pixel values are 5:6:5.
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 16, 0xF800, 0x07E0, 0x001F, 0);
  }
  return picture != NULL;
}

}  // namespace

Uint8 FitScale(int w, int h) {
  int scale = 1;
  while (scale < 255 && kWidth * (scale + 1) <= w && kHeight * (scale + 1) <= h) {
    ++scale;
  }
  return static_cast<Uint8>(scale);
}

SDL_Surface* OpenScaledScreen(int areaW, int areaH, int deskW, int deskH, int depth) {
  if (!MakePicture()) {
    return NULL;
  }
  desktopW = deskW;
  desktopH = deskH;
  windowScale = FitScale(areaW, areaH);
  windowDepth = depth;
  full = 0;
  fitted = 0;
  window = NULL;
  place.scale = 0;
  if (!SetMode()) {
    return NULL;
  }
  return picture;
}

SDL_Surface* OpenFittedScreen(int screenW, int screenH) {
  if (!MakePicture()) {
    return NULL;
  }
  desktopW = screenW;
  desktopH = screenH;
  windowDepth = 16;
  full = 1;
  fitted = 1;
  window = NULL;
  place.scale = 0;
  if (!SetMode()) {
    fitted = 0;
    return NULL;
  }
  return picture;
}

SDL_Surface* OpenScreen() {
  if (kPlatform.scaledWindow == 0) {
    // Only before the first video mode is this the screen's own size; a driver that tells none
    // (the dummy one) gets the plain mode.
    const SDL_VideoInfo* info = kPlatform.fitScreen != 0 ? SDL_GetVideoInfo() : NULL;
    if (info != NULL && info->current_w > 0 && info->current_h > 0 &&
        (info->current_w != kWidth || info->current_h != kHeight)) {
      SDL_Surface* fit = OpenFittedScreen(info->current_w, info->current_h);
      if (fit != NULL) {
        return fit;
      }
    }
    return SDL_SetVideoMode(kWidth, kHeight, 16,
                            kPlatform.fullScreenMode != 0 ? SDL_FULLSCREEN : SDL_SWSURFACE);
  }
  // Only before the first video mode is this the desktop's. A driver without a desktop (the
  // dummy one) gets the screen at its own size, its points unscaled.
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == NULL || info->current_w <= 0 || info->current_h <= 0) {
    return OpenScaledScreen(kWidth, kHeight, kWidth, kHeight);
  }
  int deskW = info->current_w;
  int deskH = info->current_h;
  int screenW = 0;
  int screenH = 0;
  if (ScreenSize(screenW, screenH)) {
    deskW = screenW;
    deskH = screenH;
  }
  int areaW = 0;
  int areaH = 0;
  if (!WindowArea(areaW, areaH)) {
    // Room for a title bar and a task bar.
    areaW = deskW - 16;
    areaH = deskH - 96;
  }
  return OpenScaledScreen(areaW, areaH, deskW, deskH);
}

ScreenPlace ScaledPlace() {
  return place;
}

void ShowScreen() {
  if (window == NULL || place.scale == 0) {
    return;
  }
  if (SDL_LockSurface(window) < 0) {
    return;
  }
  SDL_LockSurface(picture);
  // A screen smaller than the picture (at 1x then) shows its middle, cut evenly on both sides.
  const int cutX = place.x < 0 ? -place.x : 0;
  const int cutY = place.y < 0 ? -place.y : 0;
  const int left = place.x < 0 ? 0 : place.x;
  const int top = place.y < 0 ? 0 : place.y;
  int columns = (window->w - left) / place.scale;
  int rows = (window->h - top) / place.scale;
  columns = columns < kWidth - cutX ? columns : kWidth - cutX;
  rows = rows < kHeight - cutY ? rows : kHeight - cutY;
  const int rowBytes = columns * place.scale * window->format->BytesPerPixel;
  Uint8* corner = static_cast<Uint8*>(window->pixels) + top * window->pitch +
                  left * window->format->BytesPerPixel;
  for (int y = 0; y < rows; ++y) {
    const Uint16* from = reinterpret_cast<const Uint16*>(
                             static_cast<const Uint8*>(picture->pixels) + (cutY + y) * picture->pitch) +
                         cutX;
    Uint8* first = corner + y * place.scale * window->pitch;
    ScaleRow(from, first, columns);
    for (int i = 1; i < place.scale; ++i) {
      memcpy(first + i * window->pitch, first, rowBytes);
    }
  }
  SDL_UnlockSurface(picture);
  SDL_UnlockSurface(window);
  SDL_Rect shown = {static_cast<Sint16>(left), static_cast<Sint16>(top),
                    static_cast<Uint16>(columns * place.scale), static_cast<Uint16>(rows * place.scale)};
  // The plural call: the screen's own present is the one that SDL_UpdateRect is for.
  SDL_UpdateRects(window, 1, &shown);
}

bool SwitchScreen() {
  if (window == NULL || fitted != 0) {
    return false;
  }
  full = static_cast<Uint8>(1 - full);
  if (!SetMode()) {
    // Back as it was; if even that fails the game goes on drawing with nothing shown.
    full = static_cast<Uint8>(1 - full);
    if (!SetMode()) {
      window = NULL;
    }
  }
  ShowScreen();
  return true;
}

SDL_Event ScreenPoint(const SDL_Event& event) {
  SDL_Event point = event;
  if (window == NULL || place.scale == 0) {
    return point;
  }
  Uint16* x = NULL;
  Uint16* y = NULL;
  if (event.type == SDL_MOUSEMOTION) {
    x = &point.motion.x;
    y = &point.motion.y;
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    x = &point.button.x;
    y = &point.button.y;
  } else {
    return point;
  }
  const bool wheel =
      event.type != SDL_MOUSEMOTION && (event.button.button == SDL_BUTTON_WHEELUP ||
                                        event.button.button == SDL_BUTTON_WHEELDOWN);
  if (!PicturePoint(*x, *y)) {
    // Off the screen, where the pointer's handler drops it; the wheel is the volume anywhere.
    *x = wheel ? static_cast<Uint16>(kWidth / 2) : static_cast<Uint16>(0xFFFF);
    *y = wheel ? static_cast<Uint16>(kHeight / 2) : static_cast<Uint16>(0xFFFF);
  }
  return point;
}
