// The desktop game in a real window: its own X server (Xvfb) with a window manager, the game's
// real loop and tick in this process, and the player's input sent as X events by xdotool. What
// the screen shows is read back with ImageMagick's import and compared with the game's own
// surface, so the test holds whether the library scales the picture (sdl12-compat) or centres it
// (classic SDL 1.2.15 in full screen).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "platform/lock.h"
#include "view/view.h"
#include "xwindow.h"

namespace {

class Window : public ::testing::Test {
 protected:
  void SetUp() override { NewGameInPlay(); }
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

// What the X screen itself shows of the score: glyphs on the bar's purple, never on the sheet's
// pure green, which some libraries draw when they drop the digit sheet's key.
TEST_F(Window, TheScoreShowsOnTheBarsOwnColour) {
  Play([] {
    const std::optional<Placement> at = Showing();
    ASSERT_TRUE(at) << "the game's picture never showed";
    const std::optional<Shot> shot = TakeShot();
    ASSERT_TRUE(shot);
    int green = 0, bar = 0;
    for (int y = 1; y <= 13; ++y) {
      for (int x = 246; x <= 315; ++x) {
        const unsigned char* p = shot->At(at->ScreenX(x), at->ScreenY(y));
        green += p[0] < 16 && p[1] > 240 && p[2] < 16;
        bar += std::abs(p[0] - 133) < 8 && std::abs(p[1] - 95) < 8 && std::abs(p[2] - 168) < 8;
      }
    }
    SaveShot("window-score.png");
    EXPECT_EQ(green, 0) << "pure green in the score";
    EXPECT_GT(bar, 7 * 20) << "the bar between and around the seven glyphs";
  });
}

TEST_F(Window, AWholeGameWithTheMouseAloneInAWindow) {
  Play([] {
    ASSERT_TRUE(Showing()) << "the game's picture never showed";
    ASSERT_TRUE(Xdo("key F11"));
    ASSERT_TRUE(WaitFor([] { return !FullScreen(); })) << "F11 gives a window";
    std::optional<Placement> at = Settled();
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
  return WindowTestMain(argc, argv, nullptr);
}
