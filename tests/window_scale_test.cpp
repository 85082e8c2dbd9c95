// The window F11 gives and the full screen around it, on an X screen of a given size with a given
// window manager (--screen=WxH --wm=openbox|matchbox): the window's size and place, whole pixels
// in both modes, and the mouse at every scale, with the borders around the picture ignored.
// The desktop library (sdl12-compat) scales by whole multiples; classic SDL 1.2.15 cannot scale
// at all, so there the window is the picture's own size and full screen centres it unscaled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "platform/lock.h"
#include "view/view.h"
#include "xwindow.h"

namespace {

std::string screenSize = "1920x1080";
std::string manager = "openbox";
int screenW = 0, screenH = 0;

bool DesktopLibrary() { return SDL_Linked_Version()->patch >= 50; }

// What each screen and window manager must give.
struct Expected {
  int fullScale;          // full screen: the picture's scale, centred on the screen
  int windowW, windowH;   // the window after F11 (without the window manager's frame)
  int windowScale;        // the picture's scale in it, centred in the window
};

Expected Expect() {
  const bool compat = DesktopLibrary();
  struct Row {
    const char* screen;
    const char* manager;
    Expected compat, classic;
  };
  // matchbox maximises every window; openbox leaves it at its own size, framed.
  const Row rows[] = {
      {"1920x1080", "openbox", {4, 1280, 960, 4}, {1, 320, 240, 1}},
      {"1920x1080", "matchbox", {4, 1920, 1080, 4}, {1, 1920, 1080, 1}},
      // A title bar takes more than 720 - 3 x 240 = 0 rows: 2x fits, 3x does not.
      {"960x720", "openbox", {3, 640, 480, 2}, {1, 320, 240, 1}},
      {"960x720", "matchbox", {3, 960, 720, 3}, {1, 960, 720, 1}},
      // GNOME's compositor frames a window as openbox does, with room for 3x under its title bar.
      {"1280x800", "mutter", {3, 960, 720, 3}, {1, 320, 240, 1}},
      // At a scale of 2 (mutter's own, without fractional scaling) an X client's screen is the
      // monitor's pixels, with room for 6x under the title bar.
      {"2560x1600", "mutter@2", {6, 1920, 1440, 6}, {1, 320, 240, 1}},
  };
  for (const Row& row : rows) {
    if (screenSize == row.screen && manager == row.manager) {
      return compat ? row.compat : row.classic;
    }
  }
  ADD_FAILURE() << "no expectations for " << screenSize << " with " << manager;
  return {1, 320, 240, 1};
}

struct Geometry {
  int x, y, w, h;
};

// The game's viewable top-level window, as xwininfo gives it: its inside, without the frame.
std::optional<Geometry> GameWindow() {
  std::optional<Geometry> best;
  std::istringstream ids(Output("xdotool search --onlyvisible --class bubblegrid 2>/dev/null"));
  for (std::string id; std::getline(ids, id);) {
    const std::string info = Output("xwininfo -id " + id + " 2>/dev/null");
    Geometry g{0, 0, 0, 0};
    const char* keys[] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    int* values[] = {&g.x, &g.y, &g.w, &g.h};
    bool all = true;
    for (int i = 0; i < 4; ++i) {
      const std::size_t at = info.find(keys[i]);
      all = all && at != std::string::npos &&
            std::sscanf(info.c_str() + at + std::strlen(keys[i]), "%d", values[i]) == 1;
    }
    if (all && info.find("IsViewable") != std::string::npos &&
        (!best || g.w * g.h > best->w * best->h)) {
      best = g;
    }
  }
  return best;
}

// Waits until the picture shows at one of these placements, then checks its pixels are whole.
std::optional<Placement> ShowsWhole(const std::vector<Placement>& candidates, const char* what) {
  std::optional<Placement> found;
  std::optional<Shot> shot;
  WaitFor([&] {
    shot = TakeShot();
    if (!shot) {
      return false;
    }
    for (const Placement& at : candidates) {
      if (PictureAt(*shot, at)) {
        found = at;
        return true;
      }
    }
    return false;
  });
  if (!found) {
    ADD_FAILURE() << what << ": the picture does not show at scale " << candidates[0].scale
                  << " where expected (" << candidates[0].x << ", " << candidates[0].y << ")";
    SaveShot(std::string("scale-") + manager + "-" + screenSize + "-missing.png");
    return std::nullopt;
  }
  std::string why;
  EXPECT_TRUE(WholeBlocks(*shot, *found, why)) << what << ": " << why;
  return found;
}

Placement Centred(int scale, int x, int y, int w, int h) {
  return {scale, x + (w - 320 * scale) / 2, y + (h - 240 * scale) / 2};
}

bool Move(const Placement& at, int gameX, int gameY) {
  return Xdo("mousemove " + std::to_string(at.ScreenX(gameX)) + " " +
             std::to_string(at.ScreenY(gameY)));
}

// The cursor follows the pointer to the corner cells, two clicks pop a pair, and the pointer
// highlights each of the menu's items.
void PlayWithTheMouse(const Placement& at, const char* mode) {
  for (const int cell : {0, 9, 60, 69, 34}) {
    const int x = 32 * (cell % 10) + 16, y = 32 * (cell / 10) + 32;
    ASSERT_TRUE(Move(at, x, y));
    EXPECT_TRUE(WaitFor([&] { return Locked(mx) == cell % 10 && Locked(my) == cell / 10; }, 3000))
        << mode << ": the cursor follows the pointer to cell " << cell;
  }
  const int cell = CellWithAMove();
  ASSERT_GE(cell, 0);
  const int x = 32 * (cell % 10) + 16, y = 32 * (cell / 10) + 32;
  const std::uint32_t before = Locked(score);
  ASSERT_TRUE(Click(at, x, y));
  ASSERT_TRUE(WaitFor([&] { return Locked(checkPan[cell]) != 0; }))
      << mode << ": a click on cell " << cell << " selects its group";
  const std::uint32_t n = Locked(sum);
  ASSERT_TRUE(Click(at, x, y));
  EXPECT_TRUE(WaitFor([&] { return Locked(_check) == 0; })) << mode << ": a second click pops it";
  EXPECT_EQ(Locked(score), before + n * (n - 1)) << mode;
  // The menu's items under the pointer, top to bottom.
  ASSERT_TRUE(Xdo("key Return"));
  ASSERT_TRUE(WaitFor([] { return Locked(isMenu) == 1; })) << mode << ": Start opens the menu";
  for (const int item : {2, 0, 1}) {
    ASSERT_TRUE(Move(at, 160, 86 + 30 * item + 15));
    EXPECT_TRUE(WaitFor([&] { return Locked(_currMenu) == item; }, 3000))
        << mode << ": the pointer highlights item " << item;
  }
  ASSERT_TRUE(Xdo("key Return"));
  ASSERT_TRUE(WaitFor([] { return Locked(isMenu) == 0; })) << mode << ": Start closes it";
}

// Clicks beside and above the picture, on the borders of the screen or window around it, reach
// nothing: no selection, no menu, no cursor move. False where there are no borders to try.
bool BordersAreIgnored(const Placement& at, const Geometry& around, const char* mode,
                       bool confined = false) {
  const int besideW = at.x - around.x, aboveH = at.y - around.y;
  if (besideW <= 0 && aboveH <= 0) {
    return false;
  }
  if (confined) {
    // Classic SDL holds the pointer on its picture in full screen: it never reaches the borders.
    const auto pointerAfter = [](int x, int y) {
      Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
      int seenX = -1, seenY = -1;
      std::sscanf(Output("xdotool getmouselocation").c_str(), "x:%d y:%d", &seenX, &seenY);
      return std::pair{seenX, seenY};
    };
    if (besideW > 0) {
      EXPECT_EQ(pointerAfter(around.x + besideW / 2, at.ScreenY(100)).first, at.x)
          << mode << ": the pointer stops at the picture's left edge";
    }
    if (aboveH > 0) {
      EXPECT_EQ(pointerAfter(at.ScreenX(100), around.y + aboveH / 2).second, at.y)
          << mode << ": the pointer stops at the picture's top edge";
    }
    return true;
  }
  const int cell = CellWithAMove();
  EXPECT_GE(cell, 0);
  const int row = cell / 10;
  EXPECT_TRUE(Move(at, 32 * 5 + 16, 32 * row + 32));  // the cursor on column 5 of that row
  EXPECT_TRUE(WaitFor([&] { return Locked(mx) == 5 && Locked(my) == row; }, 3000));
  if (besideW > 0) {
    // The left border, at the height of that row: the game would see column 0.
    EXPECT_TRUE(Xdo("mousemove " + std::to_string(around.x + besideW / 2) + " " +
                    std::to_string(at.ScreenY(32 * row + 32)) + " click 1"));
  }
  if (aboveH > 0) {
    // Above the picture, over the top bar: the bar would open the menu.
    EXPECT_TRUE(Xdo("mousemove " + std::to_string(at.ScreenX(100)) + " " +
                    std::to_string(around.y + aboveH / 2) + " click 1"));
  }
  SDL_Delay(600);  // a few ticks
  EXPECT_EQ(Locked(isMenu), 0) << mode << ": a click above the picture is not on the top bar";
  EXPECT_EQ(Locked(_check), 0) << mode << ": a click beside the picture selects nothing";
  EXPECT_EQ(Locked(mx), 5) << mode << ": the pointer off the picture leaves the cursor be";
  EXPECT_EQ(Locked(my), row) << mode;
  return true;
}

class WindowScale : public ::testing::Test {
 protected:
  void SetUp() override { NewGameInPlay(); }
};

TEST_F(WindowScale, F11GivesTheLargestWholeWindowAndFullScreenAgain) {
  const Expected expected = Expect();
  Play([&] {
    const std::string name = std::string("scale-") + manager + "-" + screenSize;
    ASSERT_TRUE(FullScreen());
    std::optional<Placement> at = ShowsWhole(
        {Centred(expected.fullScale, 0, 0, screenW, screenH)}, "full screen at start");
    SaveShot(name + "-full.png");
    if (at) {
      PlayWithTheMouse(*at, "full screen");
      const bool borders = BordersAreIgnored(*at, Geometry{0, 0, screenW, screenH}, "full screen",
                                            !DesktopLibrary());
      EXPECT_EQ(borders, at->scale * 320 < screenW || at->scale * 240 < screenH);
    }

    ASSERT_TRUE(Xdo("key F11"));
    ASSERT_TRUE(WaitFor([] { return !FullScreen(); })) << "F11 gives a window";
    std::optional<Geometry> window;
    WaitFor([&] {
      window = GameWindow();
      return window && window->w == expected.windowW && window->h == expected.windowH;
    });
    ASSERT_TRUE(window) << "no window of class bubblegrid";
    EXPECT_EQ(window->w, expected.windowW);
    EXPECT_EQ(window->h, expected.windowH);
    if (manager == "openbox") {
      // Centred, frame and all: the title bar sits above the inside, within the screen.
      EXPECT_NEAR(window->x + window->w / 2, screenW / 2, 8) << "centred across";
      EXPECT_NEAR(window->y + window->h / 2, screenH / 2, 40) << "centred down";
      EXPECT_GT(window->y, 0) << "the title bar is on the screen";
      EXPECT_LE(window->y + window->h, screenH) << "the window's bottom is on the screen";
    }
    // Classic SDL draws its 320 x 240 at the top left of a window the manager made larger.
    at = ShowsWhole({Centred(expected.windowScale, window->x, window->y, window->w, window->h),
                     Placement{expected.windowScale, window->x, window->y}},
                    "window");
    SaveShot(name + "-window.png");
    if (at) {
      PlayWithTheMouse(*at, "window");
      BordersAreIgnored(*at, *window, "window");
    }

    ASSERT_TRUE(Xdo("key F11"));
    ASSERT_TRUE(WaitFor([] { return FullScreen(); })) << "F11 again gives full screen";
    at = ShowsWhole({Centred(expected.fullScale, 0, 0, screenW, screenH)}, "full screen again");
    if (at) {
      PlayWithTheMouse(*at, "full screen again");
    }
    EXPECT_EQ(Locked(isMenu), 0) << "F11 is not the Start button";
  });
}

// The second window comes where the first did: the frame the window manager has since told of
// keeps it whole and on the screen.
TEST_F(WindowScale, TheWindowComesBackAtTheSameSize) {
  const Expected expected = Expect();
  Play([&] {
    ASSERT_TRUE(Showing(8));
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(Xdo("key alt+Return"));
      ASSERT_TRUE(WaitFor([] { return !FullScreen(); }));
      std::optional<Geometry> window;
      EXPECT_TRUE(WaitFor([&] {
        window = GameWindow();
        return window && window->w == expected.windowW && window->h == expected.windowH;
      })) << "round " << round << ": " << (window ? window->w : 0) << " x "
          << (window ? window->h : 0);
      ASSERT_TRUE(Xdo("key alt+Return"));
      ASSERT_TRUE(WaitFor([] { return FullScreen(); }));
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--screen=", 0) == 0) {
      screenSize = arg.substr(9);
    } else if (arg.rfind("--wm=", 0) == 0) {
      manager = arg.substr(5);
    }
  }
  if (std::sscanf(screenSize.c_str(), "%dx%d", &screenW, &screenH) != 2) {
    std::printf("--screen=WxH, not %s\n", screenSize.c_str());
    return 1;
  }
  return WindowTestMain(argc, argv, nullptr, screenSize + "x24", manager);
}
