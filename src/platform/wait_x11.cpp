// The wait on an X11 window: poll() on the X connection and on a wake-up pipe.
//
// Both SDL libraries give the connection through SDL_GetWMInfo. Its descriptor is read with
// Xlib's ConnectionNumber, a macro over the Display record, so nothing of libX11 is called and
// the game links no more than SDL. Events that another thread's Xlib call has already read off
// the socket (the tick's present shares the connection on the desktop library) wake no poll:
// the tick writes the pipe after each of its presents, and the loop drains SDL's queue again.
#include <SDL.h>
#include <SDL_syswm.h>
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

}  // namespace

bool OpenWindowWait() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == NULL) {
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
  windowFd = ConnectionNumber(info.info.x11.display);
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
