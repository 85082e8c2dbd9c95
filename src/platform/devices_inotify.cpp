// Linux: an inotify watch on /dev/input, where the kernel makes a pad's nodes and udev then gives
// them their permissions, and on the folders of the devices SDL_JOYSTICK_DEVICE names, which
// classic SDL looks at first. Reading the watch costs one read() that finds nothing, mostly.
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <SDL_stdinc.h>

#include "platform/devices.h"

namespace {

int watchFd = -1;
int inputWatch = -1;

// The devices SDL_JOYSTICK_DEVICE names: the watch each one's folder has, and its own name there.
const int kMaxNamed = 8;
struct Named {
  int watch;
  char name[256];
};
Named named[kMaxNamed];
int namedCount = 0;

const Uint32 kMask = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;

void WatchNamed(const char* path) {
  const char* slash = strrchr(path, '/');
  const char* base = slash != NULL ? slash + 1 : path;
  char folder[4096];
  if (slash == NULL) {
    SDL_strlcpy(folder, ".", sizeof folder);
  } else if (slash == path) {
    SDL_strlcpy(folder, "/", sizeof folder);
  } else if (static_cast<size_t>(slash - path) < sizeof folder) {
    SDL_strlcpy(folder, path, static_cast<size_t>(slash - path) + 1);
  } else {
    return;
  }
  if (namedCount == kMaxNamed || *base == '\0' || strlen(base) >= sizeof named[0].name) {
    return;
  }
  const int watch = inotify_add_watch(watchFd, folder, kMask);
  if (watch < 0) {
    return;
  }
  named[namedCount].watch = watch;
  SDL_strlcpy(named[namedCount].name, base, sizeof named[namedCount].name);
  ++namedCount;
}

bool Matters(const struct inotify_event* event) {
  if ((event->mask & IN_Q_OVERFLOW) != 0) {
    return true;  // changes were lost: look again
  }
  if (event->len == 0) {
    return false;
  }
  if (event->wd == inputWatch &&
      (strncmp(event->name, "event", 5) == 0 || strncmp(event->name, "js", 2) == 0)) {
    return true;
  }
  for (int i = 0; i < namedCount; ++i) {
    if (event->wd == named[i].watch && strcmp(event->name, named[i].name) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool WatchDevices() {
  if (watchFd >= 0) {
    return inputWatch >= 0;
  }
  watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watchFd < 0) {
    return false;
  }
  inputWatch = inotify_add_watch(watchFd, "/dev/input", kMask);
  const char* list = getenv("SDL_JOYSTICK_DEVICE");
  if (list != NULL) {
    char paths[4096];
    SDL_strlcpy(paths, list, sizeof paths);
    char* rest = paths;
    while (rest != NULL) {
      char* colon = strchr(rest, ':');
      if (colon != NULL) {
        *colon = '\0';
      }
      if (*rest != '\0') {
        WatchNamed(rest);
      }
      rest = colon != NULL ? colon + 1 : NULL;
    }
  }
  // Without /dev/input (a container, or no input device yet) a pad's arrival goes unseen.
  return inputWatch >= 0;
}

bool DevicesChanged() {
  if (watchFd < 0) {
    return false;
  }
  bool changed = false;
  union {
    struct inotify_event event;
    char bytes[4096];
  } buffer;
  for (;;) {
    const ssize_t got = read(watchFd, buffer.bytes, sizeof buffer.bytes);
    if (got <= 0) {
      break;  // EAGAIN: nothing more for now
    }
    const size_t size = static_cast<size_t>(got);
    for (size_t at = 0; at + sizeof(struct inotify_event) <= size;) {
      const struct inotify_event* event =
          reinterpret_cast<const struct inotify_event*>(buffer.bytes + at);
      changed = changed || Matters(event);
      at += sizeof(struct inotify_event) + event->len;
    }
  }
  return changed;
}
