// The X screen of the real-window tests: Xvfb, a window manager, xdotool and import.
#include "xwindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "platform/wait.h"
#include "view/view.h"
#include "pairs.h"

std::string shotDir = ".";

namespace {
pid_t xServer = -1, windowManager = -1;
}  // namespace

pid_t Spawn(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

std::string StartX(const std::string& size, const std::string& manager) {
  int fds[2];
  if (pipe(fds) != 0) {
    return "";
  }
  xServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                   "-nolisten", "tcp", "-noreset"});
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    return "";
  }
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  if (manager == "openbox") {
    // Openbox's built-in defaults, not the configuration of whoever runs the tests.
    windowManager = Spawn({"openbox", "--sm-disable", "--config-file", "/dev/null"});
  } else {
    // No title bar, and no keyboard shortcuts of its own that could take the game's keys.
    windowManager =
        Spawn({"matchbox-window-manager", "-use_titlebar", "no", "-kbdconfig", "/dev/null"});
  }
  return display;
}

void StopX() {
  for (pid_t pid : {windowManager, xServer}) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, n);
    }
    pclose(pipe);
  }
  return out;
}

bool Xdo(const std::string& args) {
  return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<Shot> TakeShot() {
  const std::string ppm = Output("import -window root -depth 8 ppm:- 2>/dev/null");
  Shot shot;
  int max = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &shot.w, &shot.h, &max, &used) != 3 || max != 255) {
    return std::nullopt;
  }
  const std::size_t size = 3 * static_cast<std::size_t>(shot.w) * shot.h;
  if (ppm.size() < used + 1 + size) {
    return std::nullopt;
  }
  shot.rgb.assign(ppm.begin() + used + 1, ppm.begin() + used + 1 + size);
  return shot;
}

void SaveShot(const std::string& name) {
  std::system(("import -window root '" + shotDir + "/" + name + "' 2>/dev/null").c_str());
}

// The caller holds the tick's lock and the screen's.
static bool Matches(const Shot& shot, const Placement& at) {
  if (at.x < 0 || at.y < 0 || at.x + 320 * at.scale > shot.w || at.y + 240 * at.scale > shot.h) {
    return false;
  }
  for (int gy = 3; gy < 240; gy += 7) {
    for (int gx = 2; gx < 320; gx += 9) {
      const Uint16 pixel = static_cast<const Uint16*>(screen->pixels)[gy * screen->pitch / 2 + gx];
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(pixel, screen->format, &r, &g, &b);
      const unsigned char* seen = shot.At(at.x + at.scale * gx, at.y + at.scale * gy);
      if (std::abs(seen[0] - r) > 12 || std::abs(seen[1] - g) > 12 || std::abs(seen[2] - b) > 12) {
        return false;
      }
    }
  }
  return true;
}

bool PictureAt(const Shot& shot, const Placement& at) {
  ScopedLock hold(tickLock);
  SDL_LockSurface(screen);
  const bool matches = Matches(shot, at);
  SDL_UnlockSurface(screen);
  return matches;
}

std::optional<Placement> FindPicture(int maxScale) {
  const std::optional<Shot> shot = TakeShot();
  if (!shot) {
    return std::nullopt;
  }
  ScopedLock hold(tickLock);  // the picture does not change while it is compared
  SDL_LockSurface(screen);
  for (int scale = 1; scale <= maxScale; ++scale) {
    const int w = 320 * scale, h = 240 * scale;
    if (w > shot->w || h > shot->h) {
      break;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{(shot->w - w) / 2, (shot->h - h) / 2}}) {
      const Placement at{scale, x, y};
      if (Matches(*shot, at)) {
        SDL_UnlockSurface(screen);
        return at;
      }
    }
  }
  SDL_UnlockSurface(screen);
  return std::nullopt;
}

bool WaitFor(const std::function<bool()>& holds, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool FullScreen() {
  ScopedLock hold(tickLock);
  return (screen->flags & SDL_FULLSCREEN) != 0;
}

std::optional<Placement> Showing(int maxScale) {
  std::optional<Placement> at;
  WaitFor([&] { return (at = FindPicture(maxScale)).has_value(); });
  return at;
}

void Play(const std::function<void()>& player) {
  StartTick();
  std::thread side([&] {
    player();
    done = 1;
    WakeLoop();  // a loop asleep on the window wakes now, not a tick later
  });
  EventLoop();
  side.join();
  StopTick();
}

bool Click(const Placement& at, int gameX, int gameY) {
  return Xdo("mousemove " + std::to_string(at.ScreenX(gameX)) + " " +
             std::to_string(at.ScreenY(gameY)) + " click 1");
}

int CellWithAMove() {
  ScopedLock hold(tickLock);
  return FirstPairCell();
}

void NewGameInPlay() {
  ScopedLock hold(tickLock);
  GAME = 1;
  isMenu = 0;
  done = 0;
  _currMenu = 0;
  Start(1);
}

int WindowTestMain(int argc, char** argv, void (*started)(), const std::string& screen,
                   const std::string& manager, void (*beforeGame)()) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  if (const char* dir = std::getenv("WINDOW_TEST_SHOTS")) {
    shotDir = dir;
  }
  signal(SIGPIPE, SIG_IGN);
  if (StartX(screen, manager).empty()) {
    std::printf("Xvfb did not start\n");
    return 1;
  }
  // The window manager has to be there before the game's first window.
  WaitFor([] { return Output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos; }, 10000);
  if (beforeGame != nullptr) {
    beforeGame();
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int result = 1;
  if (Init() != 0) {
    if (started != nullptr) {
      started();
    }
    SDL_ShowCursor(SDL_ENABLE);
    InitStick(0);
    result = RUN_ALL_TESTS();
    WaitTickIdle();
    SleepWhenSilent(false);
    SDL_Quit();
  } else {
    std::printf("the game could not start on %s\n", std::getenv("DISPLAY"));
  }
  StopX();
  return result;
}
