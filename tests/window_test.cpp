// The desktop game in a real window: its own X server (Xvfb) with a window manager, the game's
// real loop and tick in this process, and the player's input sent as X events by xdotool. What
// the screen shows is read back with ImageMagick's import and compared with the game's own
// surface, so the test holds whether the library scales the picture (sdl12-compat) or centres it
// (classic SDL 1.2.15 in full screen).
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "platform/lock.h"
#include "view/view.h"

namespace {

std::string shotDir = ".";
pid_t xServer = -1, windowManager = -1;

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

// Starts Xvfb on a display it picks itself and a window manager on it; the display's name.
std::string StartX() {
  int fds[2];
  if (pipe(fds) != 0) {
    return "";
  }
  xServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x480x24",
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
  // No title bar, and no keyboard shortcuts of its own that could take the game's keys.
  windowManager =
      Spawn({"matchbox-window-manager", "-use_titlebar", "no", "-kbdconfig", "/dev/null"});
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

// Runs a command and gives its standard output.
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

// The root window as the X server shows it.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * w + x)]; }
};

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

// Where the game's 320 x 240 picture sits on the X screen, and at what scale.
struct Placement {
  int scale, x, y;
  int ScreenX(int gameX) const { return x + scale * gameX + scale / 2; }
  int ScreenY(int gameY) const { return y + scale * gameY + scale / 2; }
};

// Tries the placements a library can give and keeps the one whose pixels are the game's own.
std::optional<Placement> FindPicture() {
  const std::optional<Shot> shot = TakeShot();
  if (!shot) {
    return std::nullopt;
  }
  ScopedLock hold(tickLock);  // the picture does not change while it is compared
  SDL_LockSurface(screen);
  for (int scale = 1; scale <= 3; ++scale) {
    const int w = 320 * scale, h = 240 * scale;
    if (w > shot->w || h > shot->h) {
      break;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{(shot->w - w) / 2, (shot->h - h) / 2}}) {
      const Placement at{scale, x, y};
      int differing = 0;
      for (int gy = 3; gy < 240; gy += 7) {
        for (int gx = 2; gx < 320; gx += 9) {
          const Uint16 pixel = static_cast<const Uint16*>(screen->pixels)[gy * screen->pitch / 2 + gx];
          Uint8 r = 0, g = 0, b = 0;
          SDL_GetRGB(pixel, screen->format, &r, &g, &b);
          const unsigned char* seen = shot->At(at.x + scale * gx, at.y + scale * gy);
          if (std::abs(seen[0] - r) > 12 || std::abs(seen[1] - g) > 12 || std::abs(seen[2] - b) > 12) {
            ++differing;
          }
        }
      }
      if (differing == 0) {
        SDL_UnlockSurface(screen);
        return at;
      }
    }
  }
  SDL_UnlockSurface(screen);
  return std::nullopt;
}

// Polls until the condition holds; false after timeoutMs.
bool WaitFor(const std::function<bool()>& holds, int timeoutMs = 15000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

template <typename T>
T Locked(const T& value) {
  ScopedLock hold(tickLock);
  return value;
}

bool FullScreen() {
  ScopedLock hold(tickLock);
  return (screen->flags & SDL_FULLSCREEN) != 0;
}

// The picture is where the game drew it, and the game's window has the keyboard.
std::optional<Placement> Showing() {
  std::optional<Placement> at;
  WaitFor([&] { return (at = FindPicture()).has_value(); });
  return at;
}

// Runs the real event loop and tick on this thread while `player` acts from another; the player
// ends the loop by setting done, as Quit game does.
void Play(const std::function<void()>& player) {
  StartTick();
  std::thread side([&] {
    player();
    done = 1;
  });
  EventLoop();
  side.join();
  StopTick();
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ScopedLock hold(tickLock);
    GAME = 1;
    isMenu = 0;
    done = 0;
    _currMenu = 0;
    Start(1);
  }
};

TEST_F(Window, F11AndAltEnterSwitchBetweenFullScreenAndAWindow) {
  Play([] {
    std::optional<Placement> at = Showing();
    ASSERT_TRUE(at) << "the game's picture never showed";
    EXPECT_TRUE(FullScreen()) << "the game starts full screen";
    SaveShot("window-fullscreen.png");

    ASSERT_TRUE(Xdo("key F11"));
    EXPECT_TRUE(WaitFor([] { return !FullScreen(); })) << "F11 gives a window";
    at = Showing();
    EXPECT_TRUE(at) << "the picture shows in the window";
    SaveShot("window-windowed.png");

    ASSERT_TRUE(Xdo("key alt+Return"));
    EXPECT_TRUE(WaitFor([] { return FullScreen(); })) << "Alt+Enter goes back to full screen";
    at = Showing();
    EXPECT_TRUE(at) << "the picture shows full screen again";
    EXPECT_EQ(Locked(isMenu), 0) << "Alt+Enter is not the Start button";
  });
}

// Moves the pointer to a point of the game's picture and clicks there.
bool Click(const Placement& at, int gameX, int gameY) {
  return Xdo("mousemove " + std::to_string(at.ScreenX(gameX)) + " " +
             std::to_string(at.ScreenY(gameY)) + " click 1");
}

// A bubble that touches one of its own colour, or -1.
int CellWithAMove() {
  ScopedLock hold(tickLock);
  for (int cell = 0; cell < 70; ++cell) {
    const int c = cell % 10, r = cell / 10;
    if (PAN[cell] != 0 && ((c < 9 && PAN[cell + 1] == PAN[cell]) || (r < 6 && PAN[cell + 10] == PAN[cell]))) {
      return cell;
    }
  }
  return -1;
}

TEST_F(Window, AWholeGameWithTheMouseAloneInAWindow) {
  Play([] {
    ASSERT_TRUE(Showing()) << "the game's picture never showed";
    ASSERT_TRUE(Xdo("key F11"));
    ASSERT_TRUE(WaitFor([] { return !FullScreen(); })) << "F11 gives a window";
    std::optional<Placement> at = Showing();
    ASSERT_TRUE(at) << "the picture shows in the window";
    std::uint32_t expected = 0;
    int pops = 0;
    for (int cell = CellWithAMove(); cell >= 0 && pops < 400; cell = CellWithAMove(), ++pops) {
      const int x = 32 * (cell % 10) + 16, y = 32 * (cell / 10) + 16 + 16;
      ASSERT_TRUE(Click(*at, x, y));
      ASSERT_TRUE(WaitFor([&] { return Locked(checkPan[cell]) != 0; }))
          << "a click on cell " << cell << " selects its group";
      const std::uint32_t n = Locked(sum);
      if (pops == 0) {
        SaveShot("window-selected.png");
      }
      ASSERT_TRUE(Click(*at, x, y));
      ASSERT_TRUE(WaitFor([&] { return Locked(_check) == 0; }))
          << "a second click on the selection pops it";
      expected += n * (n - 1);
    }
    ASSERT_TRUE(WaitFor([] { return Locked(_gameOver) == 1 && Locked(isMenu) == 1; }))
        << "no move left: the game is over";
    EXPECT_EQ(Locked(score), expected) << "every pop scored n x (n - 1)";
    EXPECT_GT(pops, 5);
    ASSERT_TRUE(WaitFor([&] { return (at = FindPicture()).has_value(); }));
    SaveShot("window-game-over.png");
    // Quit game, the third item, by the pointer alone: hover highlights it, a click chooses it.
    ASSERT_TRUE(Xdo("mousemove " + std::to_string(at->ScreenX(160)) + " " +
                    std::to_string(at->ScreenY(160))));
    EXPECT_TRUE(WaitFor([] { return Locked(_currMenu) == 2; })) << "hover highlights Quit game";
    ASSERT_TRUE(Click(*at, 160, 160));
    EXPECT_TRUE(WaitFor([] { return done != 0; })) << "a click on Quit game ends the game";
  });
}

TEST_F(Window, TitleIconAndClassNameTheGame) {
  Play([] {
    ASSERT_TRUE(Showing());
    const std::string ids = Output("xdotool search --class bubblegrid 2>/dev/null");
    ASSERT_FALSE(ids.empty()) << "no window of class bubblegrid";
    std::string props;
    for (std::size_t at = 0, end; at < ids.size(); at = end + 1) {
      end = ids.find('\n', at);
      if (end == std::string::npos) {
        end = ids.size();
      }
      props += Output("xprop -id " + ids.substr(at, end - at) + " WM_NAME _NET_WM_NAME WM_CLASS 2>/dev/null");
      props += Output("xprop -id " + ids.substr(at, end - at) + " _NET_WM_ICON WM_HINTS 2>/dev/null");
    }
    EXPECT_NE(props.find("\"bubblegrid\""), std::string::npos) << props.substr(0, 2000);
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"bubblegrid\", \"bubblegrid\""), std::string::npos)
        << props.substr(0, 2000);
    // One library sets the EWMH icon, the other the ICCCM icon pixmap.
    const bool icon = props.find("Icon (32 x 32)") != std::string::npos ||
                      props.find("bitmap id #") != std::string::npos;
    EXPECT_TRUE(icon) << props.substr(0, 2000);
  });
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  if (const char* dir = std::getenv("WINDOW_TEST_SHOTS")) {
    shotDir = dir;
  }
  signal(SIGPIPE, SIG_IGN);
  if (StartX().empty()) {
    std::printf("Xvfb did not start\n");
    return 1;
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int result = 1;
  if (Init() != 0) {
    SDL_ShowCursor(SDL_ENABLE);
    InitStick(0);
    result = RUN_ALL_TESTS();
    WaitTickIdle();
    SDL_Quit();
  } else {
    std::printf("the game could not start on %s\n", std::getenv("DISPLAY"));
  }
  StopX();
  return result;
}
