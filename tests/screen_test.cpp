// The scaled window, headless: the game still draws on and presents its 320 x 240 screen, and
// each present reaches a window at a whole scale, pixel for pixel; full screen centres the
// picture on black; the pointer's points come back to the screen's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "platform/lock.h"
#include "platform/screen.h"
#include "view/view.h"

#ifdef __SANITIZE_ADDRESS__
// This program changes the video mode, which sdl12-compat pays for with a few hundred bytes of
// SDL2's that it loses (tests/lsan.supp): the slow unwinder sees through SDL2, which has no frame
// pointers, so that the suppression finds SDL_SetVideoMode on the stack.
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
#endif

namespace {

// A work area of 1280 x 1024 less a window's frame, and the desktop itself.
const int kAreaW = 1274, kAreaH = 995, kDeskW = 1280, kDeskH = 1024;

std::uint32_t WindowPixel(int x, int y) {
  SDL_Surface* shown = SDL_GetVideoSurface();
  const std::uint8_t* row = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch;
  if (shown->format->BytesPerPixel == 4) return reinterpret_cast<const std::uint32_t*>(row)[x];
  return reinterpret_cast<const std::uint16_t*>(row)[x];
}

// A screen pixel value as the window shows it.
std::uint32_t AsWindowPixel(std::uint16_t value) {
  Uint8 r, g, b;
  SDL_GetRGB(value, screen->format, &r, &g, &b);
  return SDL_MapRGB(SDL_GetVideoSurface()->format, r, g, b);
}

// Whether every scale x scale block of the picture in the window is its screen pixel.
bool WindowShowsScreen() {
  const ScreenPlace at = ScaledPlace();
  for (int y = 0; y < 240 * at.scale; ++y)
    for (int x = 0; x < 320 * at.scale; ++x)
      if (WindowPixel(at.x + x, at.y + y) != AsWindowPixel(ScreenPixel(x / at.scale, y / at.scale))) {
        ADD_FAILURE() << "window (" << at.x + x << ", " << at.y + y << ")";
        return false;
      }
  return true;
}

// Whether the window is black outside the picture.
bool BorderBlack() {
  SDL_Surface* shown = SDL_GetVideoSurface();
  const ScreenPlace at = ScaledPlace();
  for (int y = 0; y < shown->h; ++y)
    for (int x = 0; x < shown->w; ++x) {
      const bool inside =
          x >= at.x && y >= at.y && x < at.x + 320 * at.scale && y < at.y + 240 * at.scale;
      if (!inside && WindowPixel(x, y) != 0) return false;
    }
  return true;
}

class ScaledScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ScopedLock hold(tickLock);
    screen = OpenScaledScreen(kAreaW, kAreaH, kDeskW, kDeskH);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
  }
  void SetUp() override {
    ResetGame();
    ClearRecords();
  }
};

TEST(FitScale, LargestWholeMultipleThatFits) {
  const struct {
    int w, h, scale;
  } cases[] = {
      {320, 240, 1}, {100, 100, 1},   {639, 480, 1},   {640, 480, 2},   {1274, 995, 3},
      {1274, 959, 3}, {1914, 1050, 4}, {2554, 1400, 5}, {960, 2000, 3},  {3000, 480, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FitScale(c.w, c.h), c.scale) << c.w << " x " << c.h;
}

TEST_F(ScaledScreen, GameDrawsOnItsOwnScreenInAWindowOfAWholeScale) {
  EXPECT_EQ(screen->w, 320);
  EXPECT_EQ(screen->h, 240);
  EXPECT_EQ(screen->format->BitsPerPixel, 16);
  EXPECT_EQ(screen->format->Rmask, 0xF800u);
  SDL_Surface* shown = SDL_GetVideoSurface();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, screen);
  EXPECT_EQ(shown->w, 960);
  EXPECT_EQ(shown->h, 720);
  EXPECT_FALSE(shown->flags & SDL_FULLSCREEN);
  const ScreenPlace at = ScaledPlace();
  EXPECT_EQ(at.scale, 3);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
}

void PresentRandomPixels() {
  // Every pixel its own colour, so a block off by one shows.
  Prng prng{0x5eed};
  ScopedLock hold(tickLock);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      FillRec(screen, x, y, 1, 1, static_cast<Uint16>(prng.Next()));
  PresentScreen();
}

TEST_F(ScaledScreen, EachPresentOfTheScreenReachesTheWindowPixelForPixel) {
  PresentRandomPixels();
  ASSERT_EQ(Presents().size(), 1u);
  EXPECT_EQ(Presents()[0].w, 320);
  EXPECT_EQ(Presents()[0].h, 240);
  EXPECT_TRUE(WindowShowsScreen());
  // And the game's own drawing, through a run of the tick.
  {
    ScopedLock hold(tickLock);
    DrawBubble();
    DrawTopBar();
  }
  ASSERT_TRUE(RunTick());
  EXPECT_TRUE(WindowShowsScreen());
}

TEST_F(ScaledScreen, FullScreenCentresThePictureOnBlackAndComesBack) {
  {
    ScopedLock hold(tickLock);
    DrawBubble();
    DrawTopBar();
    PresentScreen();
  }
  ASSERT_TRUE(SwitchScreen());
  SDL_Surface* shown = SDL_GetVideoSurface();
  EXPECT_EQ(shown->w, kDeskW);
  EXPECT_EQ(shown->h, kDeskH);
  ScreenPlace at = ScaledPlace();
  EXPECT_EQ(at.scale, 4);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, (1024 - 960) / 2);
  // The picture is there at once, before the next tick.
  EXPECT_TRUE(WindowShowsScreen());
  EXPECT_TRUE(BorderBlack());

  ASSERT_TRUE(SwitchScreen());
  shown = SDL_GetVideoSurface();
  EXPECT_EQ(shown->w, 960);
  EXPECT_EQ(shown->h, 720);
  at = ScaledPlace();
  EXPECT_EQ(at.scale, 3);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_TRUE(WindowShowsScreen());
  // The screen the game draws on stays the same surface throughout.
  EXPECT_EQ(screen->w, 320);
}

SDL_Event Mouse(std::uint8_t type, std::uint8_t button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
  } else {
    event.button.button = button;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
  }
  return event;
}

TEST_F(ScaledScreen, PointerPointsComeBackToTheScreen) {
  const struct {
    bool full;
    std::uint8_t type, button;
    int x, y;     // in the window
    int sx, sy;   // on the screen; 0xFFFF: off it
  } cases[] = {
      {false, SDL_MOUSEMOTION, 0, 0, 0, 0, 0},
      {false, SDL_MOUSEMOTION, 0, 959, 719, 319, 239},
      {false, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 49, 16, 16},
      {false, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 2, 1, 0},
      {true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 32, 1, 0},
      {true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1279, 991, 319, 239},
      // the black border above and below the full-screen picture
      {true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 31, 0xFFFF, 0xFFFF},
      {true, SDL_MOUSEMOTION, 0, 600, 992, 0xFFFF, 0xFFFF},
      {true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 1000, 0xFFFF, 0xFFFF},
      // the wheel is the volume wherever it turns
      {true, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 600, 5, 160, 120},
  };
  bool full = false;
  for (const auto& c : cases) {
    if (c.full != full) {
      ScopedLock hold(tickLock);
      ASSERT_TRUE(SwitchScreen());
      full = c.full;
    }
    const SDL_Event point = ScreenPoint(Mouse(c.type, c.button, c.x, c.y));
    const int sx = c.type == SDL_MOUSEMOTION ? point.motion.x : point.button.x;
    const int sy = c.type == SDL_MOUSEMOTION ? point.motion.y : point.button.y;
    EXPECT_EQ(sx, c.sx) << "full " << c.full << " at " << c.x << ", " << c.y;
    EXPECT_EQ(sy, c.sy) << "full " << c.full << " at " << c.x << ", " << c.y;
  }
  if (full) {
    ScopedLock hold(tickLock);
    ASSERT_TRUE(SwitchScreen());
  }
}

TEST_F(ScaledScreen, AWindowOfAnotherDepthShowsTheSameColours) {
  for (int depth : {32, 16}) {
    SCOPED_TRACE(depth);
    {
      ScopedLock hold(tickLock);
      ASSERT_EQ(OpenScaledScreen(kAreaW, kAreaH, kDeskW, kDeskH, depth), screen);
    }
    EXPECT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, depth);
    PresentRandomPixels();
    EXPECT_TRUE(WindowShowsScreen());
  }
}

TEST_F(ScaledScreen, AScreenSmallerThanThePictureShowsItAtOneCutByItsEdges) {
  const struct {
    int deskW, deskH;  // the screen, with no room for a window's picture
    int fullW, fullH;  // full screen's window
    int x, y;          // the picture in it
  } cases[] = {
      {300, 200, 320, 240, 0, 0},
      {1280, 200, 1280, 240, 480, 0},
      {0, 0, 320, 240, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deskW << " x " << c.deskH);
    {
      ScopedLock hold(tickLock);
      ASSERT_EQ(OpenScaledScreen(c.deskW - 10, c.deskH - 40, c.deskW, c.deskH), screen);
    }
    EXPECT_EQ(SDL_GetVideoSurface()->w, 320);
    EXPECT_EQ(SDL_GetVideoSurface()->h, 240);
    PresentRandomPixels();
    EXPECT_TRUE(WindowShowsScreen());
    {
      ScopedLock hold(tickLock);
      ASSERT_TRUE(SwitchScreen());
    }
    SDL_Surface* shown = SDL_GetVideoSurface();
    EXPECT_EQ(shown->w, c.fullW);
    EXPECT_EQ(shown->h, c.fullH);
    const ScreenPlace at = ScaledPlace();
    EXPECT_EQ(at.scale, 1);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
    PresentRandomPixels();
    EXPECT_TRUE(WindowShowsScreen());
    EXPECT_TRUE(BorderBlack());
  }
  ScopedLock hold(tickLock);
  ASSERT_EQ(OpenScaledScreen(kAreaW, kAreaH, kDeskW, kDeskH), screen);
}

TEST_F(ScaledScreen, AClickInTheWindowIsAClickOnTheScreen) {
  // The top bar at three times its size opens the menu; a click on Quit game, scaled, ends play.
  EXPECT_FALSE(HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 40)));
  EXPECT_EQ(isMenu, 1);
  ASSERT_TRUE(RunTick());
  EXPECT_FALSE(HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3 * 160, 3 * 161)));
  EXPECT_FALSE(RunTick());
  RestoreAssets();
}

// A handheld's full screen at its own size, the screens PortMaster's devices have and smaller
// ones: the largest whole multiple, centred on black; where even 1x does not fit, its middle.
TEST(FittedScreen, EachScreenShowsTheLargestWholeMultipleCentredOnBlack) {
  const struct {
    int w, h, scale, x, y;
  } cases[] = {
      {480, 320, 1, 80, 40},     {640, 480, 2, 0, 0},     {720, 720, 2, 40, 120},
      {1280, 720, 3, 160, 0},    {1920, 1152, 4, 320, 96}, {960, 544, 2, 160, 32},
      {300, 200, 1, -10, -20},   {319, 239, 1, 0, 0},     {1, 1, 1, -159, -119},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    {
      ScopedLock hold(tickLock);
      screen = OpenFittedScreen(c.w, c.h);
      ASSERT_NE(screen, nullptr) << SDL_GetError();
    }
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    SDL_Surface* shown = SDL_GetVideoSurface();
    ASSERT_NE(shown, screen);
    EXPECT_EQ(shown->w, c.w);
    EXPECT_EQ(shown->h, c.h);
    EXPECT_TRUE(shown->flags & SDL_FULLSCREEN);
    const ScreenPlace at = ScaledPlace();
    EXPECT_EQ(at.scale, c.scale);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
    PresentRandomPixels();
    // Every screen pixel over the picture is its block's, every other one black.
    int wrong = 0;
    for (int y = 0; y < shown->h; ++y)
      for (int x = 0; x < shown->w; ++x) {
        const int px = x - at.x, py = y - at.y;
        const bool inside = px >= 0 && py >= 0 && px < 320 * at.scale && py < 240 * at.scale;
        const std::uint32_t want = inside ? AsWindowPixel(ScreenPixel(px / at.scale, py / at.scale)) : 0;
        if (WindowPixel(x, y) != want && wrong++ == 0) ADD_FAILURE() << "screen (" << x << ", " << y << ")";
      }
    EXPECT_EQ(wrong, 0);
    // Nothing to switch to: the handheld's screen stays as it is.
    ScopedLock hold(tickLock);
    EXPECT_FALSE(SwitchScreen());
  }
}

}  // namespace
