// The desktop on an X server: its window manager's properties, read through the display SDL
// already holds, and SDL 2 beneath the desktop library (sdl12-compat) for whole-pixel scaling;
// on a Wayland session, where SDL 2 opens a window of Wayland's own, SDL 2 alone.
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

// A function of SDL 2 beneath the desktop library, and its window; null for both where there is
// none (classic SDL).
template <typename Function>
Function Sdl2Call(const char* name, void*& window) {
  void* sdl2 = NULL;
  const GetWindow getter = Sdl2Beneath(sdl2);
  if (getter == NULL) {
    window = NULL;
    return NULL;
  }
  const Function found = Find<Function>(sdl2, name);
  dlclose(sdl2);  // the desktop library keeps it loaded as long as the game runs
  window = getter();
  return window != NULL ? found : NULL;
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

namespace {

// SDL 2's rectangle: ints, not SDL 1.2's 16-bit fields.
struct Sdl2Rect {
  int x, y, w, h;
};

// Whether SDL 2's window is one of Wayland's own; not one of a driver without a desktop (dummy).
bool OnWayland() {
  typedef const char* (*DriverName)(void);
  void* window = NULL;
  const DriverName driver = Sdl2Call<DriverName>("SDL_GetCurrentVideoDriver", window);
  const char* name = driver != NULL ? driver() : NULL;
  return name != NULL && SDL_strcmp(name, "wayland") == 0;
}

// Where windows may go on the output that holds SDL 2's window, in the compositor's points: a
// Wayland session publishes no work area, and SDL 2 says only the output's size.
bool OutputArea(DesktopArea& area) {
  typedef int (*DisplayOf)(void*);
  typedef int (*Bounds)(int, Sdl2Rect*);
  void* window = NULL;
  const DisplayOf displayOf = Sdl2Call<DisplayOf>("SDL_GetWindowDisplayIndex", window);
  const Bounds usable = Sdl2Call<Bounds>("SDL_GetDisplayUsableBounds", window);
  if (displayOf == NULL || usable == NULL || !OnWayland()) {
    return false;
  }
  const int display = displayOf(window);
  Sdl2Rect bounds = {0, 0, 0, 0};
  if (usable(display < 0 ? 0 : display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0 ||
      bounds.w > 65535 || bounds.h > 65535) {
    return false;
  }
  area.x = static_cast<Sint16>(bounds.x);
  area.y = static_cast<Sint16>(bounds.y);
  area.w = static_cast<Uint16>(bounds.w);
  area.h = static_cast<Uint16>(bounds.h);
  return true;
}

}  // namespace

bool WaylandWindows() {
  return Find<GetWindow>(RTLD_DEFAULT, "SDL12COMPAT_GetWindow") != NULL;
}

namespace {

// The size of the window the window manager frames; false where the X server does not say.
bool TopSize(const SDL_SysWMinfo& info, unsigned int& w, unsigned int& h) {
  XLock hold(info);
  Window root = 0;
  int x = 0, y = 0;
  unsigned int border = 0, depth = 0;
  return XGetGeometry(info.info.x11.display, TopWindow(info), &root, &x, &y, &w, &h, &border,
                      &depth) != 0;
}

bool ScreenSized(const SDL_SysWMinfo& info, unsigned int w, unsigned int h) {
  XLock hold(info);
  Display* display = info.info.x11.display;
  return w == static_cast<unsigned int>(DisplayWidth(display, DefaultScreen(display))) &&
         h == static_cast<unsigned int>(DisplayHeight(display, DefaultScreen(display)));
}

}  // namespace

bool SizedByWindowManager(Uint16 w, Uint16 h) {
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return false;
  }
  // A little while for the window manager to take the window out of full screen.
  unsigned int nowW = 0, nowH = 0;
  for (int waited = 0; waited < 300; waited += 10) {
    if (!TopSize(info, nowW, nowH)) {
      return false;
    }
    if (!ScreenSized(info, nowW, nowH)) {
      break;
    }
    SDL_Delay(10);
  }
  return !(nowW == 320 && nowH == 240) && !ScreenSized(info, nowW, nowH) &&
         !(nowW == w && nowH == h);
}

bool WorkArea(DesktopArea& area) {
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return OutputArea(area);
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
    // A window of Wayland's own: only SDL 2 can size it, and the compositor places it, once,
    // as it maps the window. Mapped again at its new size it comes centred, as a window
    // opened at that size would, rather than grown from the corner of the small one.
    typedef void (*SetSize)(void*, int, int);
    typedef void (*Show)(void*);
    void* window = NULL;
    const SetSize setSize = Sdl2Call<SetSize>("SDL_SetWindowSize", window);
    const Show hide = Sdl2Call<Show>("SDL_HideWindow", window);
    const Show show = Sdl2Call<Show>("SDL_ShowWindow", window);
    if (setSize == NULL || hide == NULL || show == NULL || !OnWayland()) {
      return false;
    }
    setSize(window, w, h);
    hide(window);
    show(window);
    return true;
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

namespace {

// SDL 2's side of the pointer and the window beneath the desktop library, looked up once: this
// runs for every motion of the pointer. The desktop library keeps SDL 2 loaded as long as the
// game runs.
struct Sdl2Window {
  typedef Uint32 (*GetMouseState)(int*, int*);
  typedef void* (*GetRenderer)(void*);
  typedef void (*WindowToLogical)(void*, int, int, float*, float*);
  typedef void (*GetSize)(void*, int*, int*);
  GetWindow window;
  GetMouseState mouse;
  GetRenderer renderer;
  WindowToLogical toLogical;
  GetWindow focus;
  GetSize size;
  GetSize position;

  // The window and its renderer, or null where there is no SDL 2 beneath (classic SDL).
  void* Drawn() const {
    if (window == NULL || mouse == NULL || renderer == NULL || toLogical == NULL ||
        focus == NULL || size == NULL || position == NULL || window() == NULL ||
        renderer(window()) == NULL) {
      return NULL;
    }
    return window();
  }
};

const Sdl2Window& Beneath() {
  static bool looked = false;
  static Sdl2Window found = {NULL, NULL, NULL, NULL, NULL, NULL, NULL};
  if (!looked) {
    looked = true;
    void* sdl2 = NULL;
    found.window = Sdl2Beneath(sdl2);
    if (found.window != NULL) {
      found.mouse = Find<Sdl2Window::GetMouseState>(sdl2, "SDL_GetMouseState");
      found.renderer = Find<Sdl2Window::GetRenderer>(sdl2, "SDL_GetRenderer");
      found.toLogical = Find<Sdl2Window::WindowToLogical>(sdl2, "SDL_RenderWindowToLogical");
      found.focus = Find<GetWindow>(sdl2, "SDL_GetMouseFocus");
      found.size = Find<Sdl2Window::GetSize>(sdl2, "SDL_GetWindowSize");
      found.position = Find<Sdl2Window::GetSize>(sdl2, "SDL_GetWindowPosition");
      dlclose(sdl2);
    }
  }
  return found;
}

// A point of SDL 2's window as a point of the screen; false off the picture.
bool OnPicture(const Sdl2Window& sdl2, void* window, int windowX, int windowY, Uint16& x,
               Uint16& y) {
  const SDL_Surface* screen = SDL_GetVideoSurface();
  float logicalX = 0, logicalY = 0;
  sdl2.toLogical(sdl2.renderer(window), windowX, windowY, &logicalX, &logicalY);
  if (screen == NULL || logicalX < 0 || logicalY < 0 ||
      logicalX >= static_cast<float>(screen->w) || logicalY >= static_cast<float>(screen->h)) {
    return false;
  }
  x = static_cast<Uint16>(logicalX);
  y = static_cast<Uint16>(logicalY);
  return true;
}

}  // namespace

bool PointerOnPicture(Uint16 x, Uint16 y) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == NULL || (x > 0 && y > 0 && x + 1 < screen->w && y + 1 < screen->h)) {
    return true;
  }
  // Without the pointer over the window, its last place says nothing about this event. Classic
  // SDL needs none of it: its window is the picture's own size, and full screen confines the
  // pointer to it.
  const Sdl2Window& sdl2 = Beneath();
  void* const window = sdl2.Drawn();
  if (window == NULL || sdl2.focus() != window) {
    return true;
  }
  int windowX = 0, windowY = 0;
  sdl2.mouse(&windowX, &windowY);
  return OnPicture(sdl2, window, windowX, windowY, x, y);
}

bool PointerPlace(Uint16& x, Uint16& y) {
  const Sdl2Window& sdl2 = Beneath();
  void* const window = sdl2.Drawn();
  if (window == NULL) {
    return true;  // classic SDL: its points are the pointer's own
  }
  SDL_SysWMinfo info;
  if (!GameWindow(info)) {
    return PointerOnPicture(x, y);  // SDL 2 on Wayland: no X server to ask
  }
  // SDL 2 learns the pointer's place when it enters the window and keeps it, in the window's
  // points, until the pointer moves; a window that the window manager resized or moved since
  // then leaves that place wrong. The X server knows where the pointer is now, and the window's
  // real size; SDL 2's scaling is only right once it has the same size.
  XLock hold(info);
  Display* display = info.info.x11.display;
  const Window drawn = info.info.x11.window;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(display, drawn, &root, &child, &rootX, &rootY, &windowX, &windowY,
                     &buttons)) {
    return false;  // on another screen
  }
  int left = 0, top = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, drawn, &root, &left, &top, &w, &h, &border, &depth)) {
    return false;
  }
  int sdlW = 0, sdlH = 0;
  sdl2.size(window, &sdlW, &sdlH);
  if (sdlW != static_cast<int>(w) || sdlH != static_cast<int>(h) || windowX < 0 || windowY < 0 ||
      windowX >= sdlW || windowY >= sdlH) {
    return false;
  }
  return OnPicture(sdl2, window, windowX, windowY, x, y);
}

bool WindowChanged() {
  static int last[4] = {-1, -1, -1, -1};
  const Sdl2Window& sdl2 = Beneath();
  void* const window = sdl2.Drawn();
  if (window == NULL) {
    return false;  // classic SDL: the X server's expose events say it
  }
  int now[4] = {0, 0, 0, 0};
  sdl2.size(window, &now[0], &now[1]);
  sdl2.position(window, &now[2], &now[3]);
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    changed = changed || now[i] != last[i];
    last[i] = now[i];
  }
  return changed;
}
