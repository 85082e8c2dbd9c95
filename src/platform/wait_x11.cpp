// The wait on an X11 window, or on a window of Wayland's own: poll() on the display's
// connection and on a wake-up pipe.
//
// Both SDL libraries give the X connection through SDL_GetWMInfo. Its descriptor is read with
// Xlib's ConnectionNumber, a macro over the Display record, so nothing of libX11 is called and
// the game links no more than SDL. On Wayland, sdl12-compat says nothing of it: SDL 2 beneath
// gives the display, and the Wayland library SDL 2 has loaded its descriptor. Events that
// another thread has already read off the socket (the tick's present shares the connection on
// the desktop library) wake no poll: the tick writes the pipe after each of its presents, and
// the loop drains SDL's queue again.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/wait.h"

namespace {

int windowFd = -1;
int wakeRead = -1;
// Set by the main thread once, read by the tick and the signal handlers; only desktop compilers
// build this file, and they all have the atomic builtins.
int wakeWrite = -1;

// Neither end blocks the game, and neither goes on to the program the exit hands over to.
bool Prepare(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// SDL 2's SDL_SysWMinfo, whose layout SDL 2 keeps for good: its version, the kind of window,
// and for Wayland the display first in the union.
struct Sdl2WMInfo {
  Uint8 major, minor, patch;
  int subsystem;
  union {
    void* display;
    Uint8 padding[64];
  } info;
};
const int kSdl2Wayland = 6;  // SDL_SYSWM_WAYLAND

// The descriptor of SDL 2's Wayland connection beneath sdl12-compat; -1 where there is none.
int WaylandConnection() {
  typedef void* (*GetWindow)(void);
  typedef int (*GetInfo)(void*, Sdl2WMInfo*);
  typedef int (*GetFd)(void*);
  void* const getter = dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
  void* const sdl2 = getter != NULL ? dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD) : NULL;
  void* const wayland =
      sdl2 != NULL ? dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD) : NULL;
  int fd = -1;
  if (wayland != NULL) {
    GetWindow window = NULL;
    GetInfo info = NULL;
    GetFd descriptor = NULL;
    // POSIX's way of turning dlsym's pointers into functions'.
    *reinterpret_cast<void**>(&window) = getter;
    *reinterpret_cast<void**>(&info) = dlsym(sdl2, "SDL_GetWindowWMInfo");
    *reinterpret_cast<void**>(&descriptor) = dlsym(wayland, "wl_display_get_fd");
    Sdl2WMInfo wm;
    SDL_memset(&wm, 0, sizeof wm);
    wm.major = 2;
    wm.minor = 0;
    wm.patch = 16;
    if (info != NULL && descriptor != NULL && window() != NULL && info(window(), &wm) == 1 &&
        wm.subsystem == kSdl2Wayland && wm.info.display != NULL) {
      fd = descriptor(wm.info.display);
    }
    dlclose(wayland);  // loaded as long as SDL 2 is: only the reference taken here goes
  }
  if (sdl2 != NULL) {
    dlclose(sdl2);
  }
  return fd;
}

}  // namespace

bool OpenWindowWait() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool x11 = SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 &&
                   info.info.x11.display != NULL;
  const int wayland = x11 ? -1 : WaylandConnection();
  if (!x11 && wayland < 0) {
    return false;
  }
  if (wakeRead < 0) {
    int ends[2];
    if (pipe(ends) != 0) {
      return false;
    }
    if (!Prepare(ends[0]) || !Prepare(ends[1])) {
      close(ends[0]);
      close(ends[1]);
      return false;
    }
    wakeRead = ends[0];
    __atomic_store_n(&wakeWrite, ends[1], __ATOMIC_RELEASE);
  }
  windowFd = x11 ? ConnectionNumber(info.info.x11.display) : wayland;
  return windowFd >= 0;
}

void WaitForWindow(Uint32 ms) {
  struct pollfd fds[2];
  fds[0].fd = windowFd;
  fds[0].events = POLLIN;
  fds[0].revents = 0;
  fds[1].fd = wakeRead;
  fds[1].events = POLLIN;
  fds[1].revents = 0;
  // A signal ends it early too (EINTR); the loop looks at what the signal noted next.
  if (poll(fds, 2, static_cast<int>(ms)) > 0 && fds[1].revents != 0) {
    Uint8 drained[64];
    while (read(wakeRead, drained, sizeof drained) > 0) {
    }
  }
}

void WakeLoop() {
  const int fd = __atomic_load_n(&wakeWrite, __ATOMIC_ACQUIRE);
  if (fd < 0) {
    return;
  }
  const int saved = errno;  // a signal handler leaves errno as it found it
  const Uint8 one = 1;
  // A full pipe already holds a wake-up.
  if (write(fd, &one, 1) < 0) {
  }
  errno = saved;
}
