// The idle desktop game in a real window: with presents of an unchanged picture left out, a
// window that loses its picture gets it back within a tick; and the loop that sleeps on the X
// connection still takes a key, or a signal, at once. Same X helpers as window_test.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "platform/lock.h"
#include "view/assets.h"
#include "view/view.h"
#include "xwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point from) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count());
}

// The game's top-level windows, as xdotool names them.
std::string GameWindows() {
  std::string ids = Output("xdotool search --name '^bubblegrid$' 2>/dev/null");
  for (char& c : ids) {
    c = c == '\n' ? ' ' : c;
  }
  return ids;
}

void Idle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The longest tick interval, so that a sleep which only its end could stop would last up to
// 255 ms.
void SlowTicks() {
  {
    ScopedLock hold(tickLock);
    _timer = 255;
  }
  Idle(300);  // the loop's next sleep and the next run are armed with the new interval
}

// Milliseconds until the condition holds, looked at every millisecond; -1 after 2 s.
long MsUntil(const std::function<bool()>& holds) {
  const Clock::time_point from = Clock::now();
  while (!holds()) {
    if (MsSince(from) > 2000) {
      return -1;
    }
    Idle(1);
  }
  return MsSince(from);
}

long Median(std::vector<long> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void UsualTicks() {
  ScopedLock hold(tickLock);
  _timer = 120;
}

class IdleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    _timer = 120;
    NewGameInPlay();
  }
  void TearDown() override { UsualTicks(); }
};

TEST_F(IdleWindow, AWindowUnmappedAndMappedAgainShowsThePicture) {
  Play([] {
    ASSERT_TRUE(Showing()) << "the game's picture never showed";
    const std::string ids = GameWindows();
    ASSERT_FALSE(ids.empty());
    for (int round = 0; round < 3; ++round) {
      Idle(500);  // idle runs: nothing presented
      ASSERT_TRUE(Xdo("windowunmap --sync " + ids));
      ASSERT_TRUE(WaitFor([] { return !FindPicture().has_value(); }, 3000)) << "the window went";
      ASSERT_TRUE(Xdo("windowmap --sync " + ids));
      EXPECT_TRUE(WaitFor([] { return FindPicture().has_value(); }, 3000))
          << "round " << round << ": the picture came back";
    }
    SaveShot("idle-window-mapped-again.png");
  });
}

TEST_F(IdleWindow, F11AndBackRepaintThePicture) {
  Play([] {
    ASSERT_TRUE(Showing());
    for (const bool full : {false, true}) {
      Idle(500);
      ASSERT_TRUE(Xdo("key F11"));
      ASSERT_TRUE(WaitFor([full] { return FullScreen() == full; }));
      EXPECT_TRUE(WaitFor([] { return FindPicture().has_value(); }, 3000))
          << (full ? "full screen" : "a window") << " shows the picture";
    }
  });
}

// The window's width, as the X server has it.
int WindowWidth(const std::string& id) {
  int w = 0;
  const std::string info = Output("xwininfo -id " + id + " 2>/dev/null");
  const std::size_t at = info.find("Width:");
  return at != std::string::npos && std::sscanf(info.c_str() + at + 6, "%d", &w) == 1 ? w : 0;
}

// The window is given another size from outside, as a kiosk compositor fits every window to the
// screen: the desktop library rebuilds its window surface, and the picture comes back without
// input. Left out under a manager that keeps the window's size (matchbox maximises it, mutter
// holds it to the size the game asks for).
TEST_F(IdleWindow, AWindowGivenAnotherSizeShowsThePicture) {
  Play([] {
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(Xdo("key F11"));
    ASSERT_TRUE(WaitFor([] { return !FullScreen(); }));
    ASSERT_TRUE(WaitFor([] { return FindPicture().has_value(); }, 3000));
    const std::string ids = GameWindows();
    ASSERT_FALSE(ids.empty());
    const std::string id = ids.substr(0, ids.find(' '));
    // The game asks for a fixed size; a manager that fits windows pays that no heed.
    Output("xprop -id " + id + " -remove WM_NORMAL_HINTS");
    // The desktop library shows the largest whole multiple that fits the window as it is,
    // centred: the height or the width may be what limits it, and a window smaller than the
    // picture shows it at 1 x, its middle, cut alike on both sides. Classic SDL cannot scale:
    // its 320 x 240 at the window's top left.
    const bool compat = SDL_Linked_Version()->patch >= 50;
    const struct {
      int w, h, scale;
    } sizes[] = {{720, 540, 2}, {1000, 500, 2}, {400, 300, 1}, {200, 150, 1}};
    for (const auto& size : sizes) {
      const std::string what = std::to_string(size.w) + " x " + std::to_string(size.h);
      Idle(500);  // idle runs: nothing presented
      ASSERT_TRUE(Xdo("windowsize " + id + " " + std::to_string(size.w) + " " +
                      std::to_string(size.h)));
      if (!WaitFor([&] { return WindowWidth(id) == size.w; }, 3000)) {
        GTEST_SKIP() << "the window manager keeps the window at its own size";
      }
      std::string top;
      int x = 0, y = 0, w = 0, h = 0;
      ASSERT_TRUE(GameWindowGeometry(top, x, y, w, h));
      const int scale = compat ? size.scale : 1;
      const Placement at = compat ? Placement{scale, x + (w - 320 * scale) / 2, y + (h - 240 * scale) / 2}
                                  : Placement{1, x, y};
      EXPECT_TRUE(WaitFor([&] {
        const std::optional<Shot> shot = TakeShot();
        return shot && PictureShownIn(*shot, at, x, y, w, h);
      }, 3000)) << what << ": the picture does not show at " << scale << " x at (" << at.x
                << ", " << at.y << ") in the window at (" << x << ", " << y << ")";
    }
    SaveShot("idle-window-resized.png");
  });
}

TEST_F(IdleWindow, AKeyReachesASleepingLoopAtOnce) {
  Play([] {
    ASSERT_TRUE(Showing());
    SlowTicks();
    // From the moment xdotool has sent it, at nine points of the tick's interval. A loop that
    // slept through it would take 125 ms on average.
    std::vector<long> ms;
    for (int press = 0; press < 9; ++press) {
      Idle(50 + 29 * press);
      ASSERT_TRUE(Xdo("keydown Right"));
      ms.push_back(MsUntil([] { return isRIGHTkey != 0; }));
      ASSERT_GE(ms.back(), 0) << "press " << press << " was taken";
      ASSERT_TRUE(Xdo("keyup Right"));
      ASSERT_GE(MsUntil([] { return isRIGHTkey == 0; }), 0) << "release " << press;
    }
    EXPECT_LT(Median(ms), 40);
  });
}

// The signal's quit event releases the sheets and sounds; each round decodes them again.
TEST_F(IdleWindow, ASignalEndsASleepingLoopAtOnce) {
  std::vector<long> ms;
  for (int round = 0; round < 7; ++round) {
    done = 0;
    Play([&ms, round] {
      ASSERT_TRUE(Showing());
      SlowTicks();
      Idle(37 * round);
      raise(SIGTERM);  // on this thread: the loop's poll is not interrupted by it
      ms.push_back(MsUntil([] { return done != 0; }));
    });
    ASSERT_EQ(ms.size(), round + 1u) << "round " << round << ": the picture showed";
    ASSERT_GE(ms.back(), 0) << "round " << round << ": SIGTERM ended the loop";
    EXPECT_EQ(image, nullptr) << "it went the way of the quit event";
    image = LoadSheet(iImage, iImage_size);
    KeySheet(image);
    bubble = LoadSheet(iBubble, iBubble_size);
    KeySheet(bubble);
    InitMenu(iMenu, iMenu_size, 110, 80, 3, 6, 30);
    wave[0] = LoadSound(sChoice, sChoice_size);
    wave[1] = LoadSound(sPung, sPung_size);
    wave[2] = LoadSound(sUn, sUn_size);
    UsualTicks();
    ScopedLock hold(tickLock);
    Start(1);
  }
  EXPECT_LT(Median(ms), 40);
}

}  // namespace

int main(int argc, char** argv) {
  // As the game starts: quiet while idle, signals noted for the loop.
  return WindowTestMain(argc, argv, [] {
    CatchQuitSignals();
    QuietWhenIdle();
  });
}
