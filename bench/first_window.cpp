// Time to first window: starts a program and reports how long it takes until a new window
// appears on the X display, as a player waits for it after choosing the game in a menu.
//
//   bubblegrid_first_window [--timeout MS] [--wait] PROGRAM [ARG...]
//
// The display (DISPLAY) must be one of the benchmark's own, where nothing else opens windows:
// the first window mapped at the top of the tree after the start is the program's (its own or
// the window manager's frame around it, which are mapped together). Prints the milliseconds
// from just before fork to that map on standard output, then ends the program with SIGTERM and
// waits for it; with --wait it prints the program's process id after the milliseconds, leaves
// it running and waits for it to end, so a script can go on measuring it. Exit status 0 on a measure; 1 when
// the program ended or the timeout passed without a window; 2 on bad usage or no display.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void Usage(std::FILE* to) {
  std::fputs("usage: bubblegrid_first_window [--timeout MS] [--wait] PROGRAM [ARG...]\n"
             "  Starts PROGRAM on $DISPLAY and prints the milliseconds until its first window\n"
             "  is mapped; then ends it with SIGTERM, or with --wait prints its process id as\n"
             "  well and waits for it to end.\n"
             "  Default timeout 10000 ms.\n",
             to);
}

// Ends the program and reaps it; a program that ignores SIGTERM for 5 s is killed.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      return;
    }
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  long timeout_ms = 10000;
  bool keep = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--help") == 0) {
      Usage(stdout);
      return 0;
    } else if (std::strcmp(argv[first], "--wait") == 0) {
      keep = true;
    } else if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
      timeout_ms = std::strtol(argv[++first], nullptr, 10);
    } else {
      Usage(stderr);
      return 2;
    }
  }
  if (first >= argc || timeout_ms <= 0) {
    Usage(stderr);
    return 2;
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bubblegrid_first_window: cannot open display %s\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
    return 2;
  }
  // Selected before the start, so no map can slip past; the round trip makes it take effect.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    close(ConnectionNumber(display));
    // A background job of a script starts with SIGINT ignored, which the game would keep.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    execvp(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }

  const Clock::time_point deadline = start + std::chrono::milliseconds(timeout_ms);
  pollfd x = {ConnectionNumber(display), POLLIN, 0};
  while (true) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (keep) {
          std::printf("%.1f %ld\n", ms, static_cast<long>(pid));
        } else {
          std::printf("%.1f\n", ms);
        }
        std::fflush(stdout);
        XCloseDisplay(display);
        if (keep) {
          int status = 0;
          waitpid(pid, &status, 0);
          return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        Stop(pid);
        return 0;
      }
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "bubblegrid_first_window: %s ended without a window\n", argv[first]);
      return 1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      std::fprintf(stderr, "bubblegrid_first_window: no window within %ld ms\n", timeout_ms);
      Stop(pid);
      return 1;
    }
    // Short waits, so a program that ends is noticed too.
    poll(&x, 1, static_cast<int>(left.count() < 50 ? left.count() : 50));
  }
}
