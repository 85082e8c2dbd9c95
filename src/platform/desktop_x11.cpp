// The desktop on an X server: its window manager's properties, read through the display SDL
// already holds, and SDL 2 beneath the desktop library (sdl12-compat) for whole-pixel scaling.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include "platform/desktop.h"

namespace {

// sdl12-compat's SDL_Window, an SDL 2 one.
typedef void* (*GetWindow)(void);

// Up to `count` 32-bit cardinals of a property; how many were read.
int Cardinals(Display* display, Window window, const char* name, long* values, int count) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) {
    return 0;
  }
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, property, 0, count, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) != Success) {
    return 0;
  }
  int read = 0;
  if (type == XA_CARDINAL && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* items32 = reinterpret_cast<const long*>(data);
    for (; read < static_cast<int>(items) && read < count; ++read) {
      values[read] = items32[read];
    }
  }
  if (data != NULL) {
    XFree(data);
  }
  return read;
}

// A function looked up by name; POSIX's way of turning dlsym's pointer into a function's.
template <typename Function>
Function Find(void* library, const char* name) {
  Function found = NULL;
  *reinterpret_cast<void**>(&found) = dlsym(library, name);
  return found;
}

// sdl12-compat's window getter, and SDL 2 beneath it, which it has loaded already: this only
// looks it up. Classic SDL 1.2 has neither: null, and nothing to close.
GetWindow Sdl2Beneath(void*& sdl2) {
  const GetWindow window = Find<GetWindow>(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
  sdl2 = window != NULL ? dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD) : NULL;
  return sdl2 != NULL ? window : NULL;
}

// SDL's display and the game's window; false without an X11 window.
bool GameWindow(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 &&
         info.info.x11.display != NULL;
}

// The window the window manager frames: classic SDL draws into a child of it.
Window TopWindow(const SDL_SysWMinfo& info) {
  return info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
}

class XLock {
 public:
  explicit XLock(const SDL_SysWMinfo& info) : info_(info) {
    if (info_.info.x11.lock_func != NULL) {
      info_.info.x11.lock_func();
    }
  }
  ~XLock() {
    if (info_.info.x11.unlock_func != NULL) {
      info_.info.x11.unlock_func();
    }
  }

 private:
  XLock(const XLock&);
  XLock& operator=(const XLock&);
  const SDL_SysWMinfo& info_;
};

}  // namespace

bool WorkArea(DesktopArea& area) {
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return false;
  }
  XLock hold(info);
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  long current = 0;
  if (Cardinals(display, root, "_NET_CURRENT_DESKTOP", &current, 1) != 1 || current < 0 ||
      current > 63) {
    current = 0;
  }
  const int desktop = static_cast<int>(current);
  // x, y, width and height for each desktop in turn.
  long values[4 * 64];
  const int read = Cardinals(display, root, "_NET_WORKAREA", values, 4 * (desktop + 1));
  if (read < 4) {
    return false;
  }
  const long* at = read >= 4 * (desktop + 1) ? values + 4 * desktop : values;
  if (at[2] <= 0 || at[3] <= 0 || at[2] > 65535 || at[3] > 65535) {
    return false;
  }
  area.x = static_cast<Sint16>(at[0]);
  area.y = static_cast<Sint16>(at[1]);
  area.w = static_cast<Uint16>(at[2]);
  area.h = static_cast<Uint16>(at[3]);
  return true;
}

bool FrameExtents(Uint16& w, Uint16& h) {
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return false;
  }
  XLock hold(info);
  // Left, right, top, bottom.
  long values[4];
  if (Cardinals(info.info.x11.display, TopWindow(info), "_NET_FRAME_EXTENTS", values, 4) != 4) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (values[i] < 0 || values[i] > 1000) {
      return false;
    }
  }
  w = static_cast<Uint16>(values[0] + values[1]);
  h = static_cast<Uint16>(values[2] + values[3]);
  return true;
}

bool ResizeWindow(Uint16 w, Uint16 h) {
  // Only the desktop library scales the picture to its window; classic SDL would draw it at
  // the top left of a larger one.
  void* sdl2 = NULL;
  if (Sdl2Beneath(sdl2) == NULL) {
    return false;
  }
  dlclose(sdl2);
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return false;
  }
  XLock hold(info);
  // Asked of the X server, not of SDL 2: a window manager that gives the window a size of its
  // own (one that maximises every window) then leaves SDL 2 with the size it really has.
  Display* display = info.info.x11.display;
  const Window window = TopWindow(info);
  XSizeHints* hints = XAllocSizeHints();
  if (hints != NULL) {
    long supplied = 0;
    XGetWMNormalHints(display, window, hints, &supplied);
    // The window keeps a fixed size, now this one.
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = w;
    hints->min_height = hints->max_height = h;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
  XResizeWindow(display, window, w, h);
  XFlush(display);
  return true;
}

bool MoveWindow(int x, int y) {
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return false;
  }
  XLock hold(info);
  // The window manager places the frame there: the window's gravity is the default north-west.
  XMoveWindow(info.info.x11.display, TopWindow(info), x, y);
  XFlush(info.info.x11.display);
  return true;
}

bool ScaleByWholePixels() {
  // The desktop library draws the screen through an SDL 2 renderer with a logical size, which
  // SDL 2 can keep to whole multiples.
  typedef void* (*GetRenderer)(void*);
  typedef int (*SetIntegerScale)(void*, int);
  void* sdl2 = NULL;
  const GetWindow window = Sdl2Beneath(sdl2);
  if (window == NULL) {
    return false;
  }
  const GetRenderer renderer = Find<GetRenderer>(sdl2, "SDL_GetRenderer");
  const SetIntegerScale wholeScale = Find<SetIntegerScale>(sdl2, "SDL_RenderSetIntegerScale");
  bool whole = false;
  if (renderer != NULL && wholeScale != NULL && window() != NULL) {
    void* const drawing = renderer(window());
    whole = drawing != NULL && wholeScale(drawing, 1) == 0;
  }
  dlclose(sdl2);
  return whole;
}

bool PointerOnPicture(Uint16 x, Uint16 y) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == NULL || (x > 0 && y > 0 && x + 1 < screen->w && y + 1 < screen->h)) {
    return true;
  }
  typedef Uint32 (*GetMouseState)(int*, int*);
  typedef void* (*GetRenderer)(void*);
  typedef void (*WindowToLogical)(void*, int, int, float*, float*);
  // Looked up once: this runs for every motion of the pointer.
  static bool looked = false;
  static GetWindow window = NULL;
  static GetMouseState mouse = NULL;
  static GetRenderer renderer = NULL;
  static WindowToLogical toLogical = NULL;
  static GetWindow focus = NULL;
  if (!looked) {
    looked = true;
    void* sdl2 = NULL;
    window = Sdl2Beneath(sdl2);
    if (window != NULL) {
      // The desktop library keeps SDL 2 loaded as long as the game runs.
      mouse = Find<GetMouseState>(sdl2, "SDL_GetMouseState");
      renderer = Find<GetRenderer>(sdl2, "SDL_GetRenderer");
      toLogical = Find<WindowToLogical>(sdl2, "SDL_RenderWindowToLogical");
      focus = Find<GetWindow>(sdl2, "SDL_GetMouseFocus");
      dlclose(sdl2);
    }
  }
  // Without the pointer over the window, its last place says nothing about this event. Classic
  // SDL needs none of it: its window is the picture's own size, and full screen confines the
  // pointer to it.
  if (window == NULL || mouse == NULL || renderer == NULL || toLogical == NULL || focus == NULL ||
      window() == NULL || focus() != window() || renderer(window()) == NULL) {
    return true;
  }
  int windowX = 0, windowY = 0;
  mouse(&windowX, &windowY);
  float logicalX = 0, logicalY = 0;
  toLogical(renderer(window()), windowX, windowY, &logicalX, &logicalY);
  return logicalX >= 0 && logicalY >= 0 && logicalX < static_cast<float>(screen->w) &&
         logicalY < static_cast<float>(screen->h);
}
