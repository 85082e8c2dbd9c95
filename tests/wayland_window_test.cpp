// The desktop game on a Wayland compositor at an output scale of its own (--screen=WxH
// --wm=sway@SCALE, or sway-floating@SCALE for a compositor that floats the game's windows, as a
// stacking desktop does): wlroots' tiling compositor, headless, drawing with pixman, its output read
// back with grim in the output's own pixels. With --native the game picks its driver itself, as
// on a player's Wayland session, and gets a window of Wayland's own; without it, it goes
// through XWayland, as it must where SDL cannot open Wayland (--fallback: WAYLAND_DISPLAY names
// no compositor). In full screen, in the window F11 gives (which sway tiles), in a window the
// compositor makes full screen itself and takes out again, and in a tiled window, the picture
// must be the largest whole multiple of the output's pixels that fits, centred, nothing cut,
// every block of it one colour.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "platform/lock.h"
#include "view/view.h"
#include "xwindow.h"

namespace {

std::string screenSize = "1920x1080";
double outputScale = 1;
bool native = false;
bool floating = false;  // sway floats the game's windows
int outputW = 0, outputH = 0;

struct Rect {
  int x, y, w, h;
};

// A command to sway over its IPC socket; its answer.
std::string Sway(const std::string& command) {
  return Output("swaymsg -s \"$(ls \"$XDG_RUNTIME_DIR\"/sway-ipc.*.sock | head -n 1)\" " +
                command + " 2>&1");
}

std::string GameCriteria() { return "'[pid=" + std::to_string(getpid()) + "]'"; }

// The number after `"key": ` at or after `from` in sway's JSON.
bool Field(const std::string& json, std::size_t from, const char* key, int& value) {
  const std::size_t at = json.find(std::string("\"") + key + "\": ", from);
  return at != std::string::npos &&
         std::sscanf(json.c_str() + at + std::strlen(key) + 4, "%d", &value) == 1;
}

// Where the inside of the game's window lies on the output, in the output's pixels, and
// whether sway has it full screen; nothing while sway shows no window of this process.
std::optional<Rect> GameWindow(bool* fullScreen = nullptr) {
  const std::string tree = Sway("-t get_tree");
  const std::size_t pid = tree.find("\"pid\": " + std::to_string(getpid()) + ",");
  if (pid == std::string::npos) {
    return std::nullopt;
  }
  // A view's node lists its rect, then its deco_rect and window_rect, then its pid.
  const std::size_t inside = tree.rfind("\"window_rect\"", pid);
  const std::size_t node = tree.rfind("\"rect\"", inside);
  if (inside == std::string::npos || node == std::string::npos) {
    return std::nullopt;
  }
  int x = 0, y = 0, ix = 0, iy = 0, w = 0, h = 0, mode = 0;
  if (!Field(tree, node, "x", x) || !Field(tree, node, "y", y) || !Field(tree, inside, "x", ix) ||
      !Field(tree, inside, "y", iy) || !Field(tree, inside, "width", w) ||
      !Field(tree, inside, "height", h)) {
    return std::nullopt;
  }
  if (fullScreen != nullptr) {
    *fullScreen = Field(tree, node, "fullscreen_mode", mode) && mode != 0;
  }
  const auto px = [](int points) { return static_cast<int>(std::floor(points * outputScale + 0.5)); };
  return Rect{px(x + ix), px(y + iy), px(w), px(h)};
}

// A key as the player presses it: through the compositor to a window of Wayland's own, through
// XWayland's XTEST to an X window.
bool Key(const std::string& name) {
  if (!native) {
    return Xdo("key " + name);
  }
  // wtype's keyboard comes and goes with it: the pauses let the window learn of it first.
  return std::system(("wtype -s 300 -k " + name + " -s 300 >/dev/null 2>&1").c_str()) == 0;
}

int Fit(int w, int h) {
  int scale = 1;
  while (320 * (scale + 1) <= w && 240 * (scale + 1) <= h) {
    ++scale;
  }
  return scale;
}

// The scale the picture must have in an area of the output: the largest whole multiple of the
// output's pixels for a window of Wayland's own; through XWayland, the largest of the X screen's
// points, which the compositor doubles at a scale of 2.
int ExpectedScale(const Rect& area) {
  if (native) {
    return Fit(area.w, area.h);
  }
  const int whole = static_cast<int>(outputScale);
  return Fit(area.w / whole, area.h / whole) * whole;
}

// Waits until the picture shows at the expected scale near the middle of the area, and checks
// that it is centred there, lies inside it and that its blocks are whole.
void ShowsWholeIn(const Rect& area, const std::string& what) {
  const int scale = ExpectedScale(area);
  const int x0 = area.x + (area.w - 320 * scale) / 2, y0 = area.y + (area.h - 240 * scale) / 2;
  std::optional<Placement> found;
  std::optional<Shot> shot;
  WaitFor([&] {
    shot = TakeShot();
    if (!shot) {
      return false;
    }
    for (int dy = -8; dy <= 8 && !found; ++dy) {
      for (int dx = -8; dx <= 8 && !found; ++dx) {
        const Placement at{scale, x0 + dx, y0 + dy};
        if (PictureAt(*shot, at)) {
          found = at;
        }
      }
    }
    return found.has_value();
  });
  const std::string name = "wayland-" + std::string(native ? "native" : "xwayland") + "-" +
                           std::to_string(outputScale).substr(0, 4) +
                           (floating ? "-floating-" : "-") + what;
  SaveShot(name + ".png");
  ASSERT_TRUE(found) << what << ": the picture does not show at " << scale << " x, centred in "
                     << area.w << " x " << area.h << " at (" << area.x << ", " << area.y
                     << "); see " << name << ".png";
  // Centred to within the compositor's rounding of its points to the output's pixels.
  EXPECT_NEAR(found->x, x0, 2) << what << ": not centred across";
  EXPECT_NEAR(found->y, y0, 2) << what << ": not centred down";
  EXPECT_GE(found->x, area.x) << what << ": cut at the left";
  EXPECT_GE(found->y, area.y) << what << ": cut at the top";
  EXPECT_LE(found->x + 320 * scale, area.x + area.w) << what << ": cut at the right";
  EXPECT_LE(found->y + 240 * scale, area.y + area.h) << what << ": cut at the bottom";
  std::string why;
  EXPECT_TRUE(WholeBlocks(*shot, *found, why)) << what << ": " << why;
}

// The game's window once sway has settled it: the same place and size twice in a row.
std::optional<Rect> SettledWindow(bool wantFull) {
  std::optional<Rect> window;
  WaitFor([&] {
    bool full = false;
    const std::optional<Rect> before = GameWindow(&full);
    SDL_Delay(400);
    window = GameWindow();
    return before && window && full == wantFull && before->x == window->x &&
           before->y == window->y && before->w == window->w && before->h == window->h;
  });
  return window;
}

class WaylandWindow : public ::testing::Test {
 protected:
  void SetUp() override { NewGameInPlay(); }
};

TEST_F(WaylandWindow, EveryWindowShowsTheLargestWholeMultipleOfTheOutputsPixels) {
  Play([] {
    ASSERT_TRUE(FullScreen());
    ASSERT_TRUE(WaitFor([] { return GameWindow().has_value(); })) << "sway shows no game window";
    const std::string shell = native ? "\"shell\": \"xdg_shell\"" : "\"shell\": \"xwayland\"";
    const std::string tree = Sway("-t get_tree");
    EXPECT_NE(tree.find(shell), std::string::npos)
        << "the game's window is not " << (native ? "Wayland's own" : "XWayland's");
    // The title, and what a dock finds the icon by: the app id, the desktop entry's own name,
    // or through XWayland the class that the entry's StartupWMClass names.
    EXPECT_NE(tree.find("\"name\": \"bubblegrid\""), std::string::npos) << "the title";
    const std::string id = native ? "\"app_id\": \"io.github.bubblegrid\""
                                  : "\"class\": \"bubblegrid\"";
    EXPECT_NE(tree.find(id), std::string::npos) << "no " << id;
    ShowsWholeIn({0, 0, outputW, outputH}, "full");

    ASSERT_TRUE(Key("F11"));
    ASSERT_TRUE(WaitFor([] { return !FullScreen(); })) << "F11 gives a window";
    std::optional<Rect> window = SettledWindow(false);
    ASSERT_TRUE(window) << "sway shows no window of the game";
    ShowsWholeIn(*window, "window");

    // The compositor's own toggle, in and out, with the game none the wiser.
    Sway(GameCriteria() + " fullscreen enable");
    ASSERT_TRUE(SettledWindow(true));
    ShowsWholeIn({0, 0, outputW, outputH}, "sway-full");
    Sway(GameCriteria() + " fullscreen disable");
    window = SettledWindow(false);
    ASSERT_TRUE(window);
    ShowsWholeIn(*window, "sway-window");

    // Tiled to the output less sway's frame: a size the game never asked for (sway tiles the
    // window F11 gives already, but for the runs that float it, as a stacking desktop would).
    Sway(GameCriteria() + " floating disable");
    window = SettledWindow(false);
    ASSERT_TRUE(window);
    ShowsWholeIn(*window, "tiled");

    ASSERT_TRUE(Key("F11"));
    ASSERT_TRUE(WaitFor([] { return FullScreen(); })) << "F11 again gives full screen";
    ShowsWholeIn({0, 0, outputW, outputH}, "full-again");
    EXPECT_EQ(Locked(isMenu), 0) << "F11 is not the Start button";
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string manager = "sway";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--screen=", 0) == 0) {
      screenSize = arg.substr(9);
    } else if (arg.rfind("--wm=sway", 0) == 0 && arg.find('@') != std::string::npos) {
      manager = arg.substr(5);
      outputScale = std::atof(arg.c_str() + arg.find('@') + 1);
      floating = arg.rfind("--wm=sway-floating@", 0) == 0;
    } else if (arg == "--native") {
      native = true;
    }
    // --fallback: the game picks X11 itself, and is then played as through XWayland.
  }
  if (std::sscanf(screenSize.c_str(), "%dx%d", &outputW, &outputH) != 2 || outputScale <= 0) {
    std::printf("--screen=WxH --wm=sway@SCALE, not %s at %g\n", screenSize.c_str(), outputScale);
    return 1;
  }
  return WindowTestMain(argc, argv, nullptr, screenSize + "x24", manager);
}
