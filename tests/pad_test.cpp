// A desktop pad: its buttons, D-pad and left stick read in the layout Linux gives common pads,
// while every other joystick event, and every joystick event on a handheld, keeps the console's
// numbering.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"
#include "platform/lock.h"
#include "platform/platform.h"

// Every joystick the game opens, by index.
std::vector<int> joystickOpens;
extern "C" SDL_Joystick* __real_SDL_JoystickOpen(int index);
extern "C" SDL_Joystick* __wrap_SDL_JoystickOpen(int index) {
  joystickOpens.push_back(index);
  return __real_SDL_JoystickOpen(index);
}

namespace {

const std::uint8_t kUp = 0, kLeft = 2, kDown = 4, kRight = 6, kStart = 8;

// The console buttons whose flags are set.
std::set<int> Held() {
  ButtonFlag* flags[] = {&isUPkey, &isUPLEFTkey, &isLEFTkey, &isDOWNLEFTkey, &isDOWNkey,
                         &isDOWNRIGHTkey, &isRIGHTkey, &isUPRIGHTkey, &isStartKey, &isSelectKey,
                         &isLkey, &isRkey, &isAkey, &isBkey, &isXkey, &isYkey, &isVolUPkey,
                         &isVolDOWNkey, &isENTERkey};
  std::set<int> held;
  for (int b = 0; b < 19; ++b) {
    if (*flags[b] != 0) {
      held.insert(b);
    }
  }
  return held;
}

std::string Text(const std::set<int>& buttons) {
  std::string text = "{";
  for (int b : buttons) {
    text += " " + std::to_string(b);
  }
  return text + " }";
}

SDL_Event PadButtonEvent(std::uint8_t type, std::uint8_t number, std::uint8_t which = 0) {
  SDL_Event event = JoyButton(type, number);
  event.jbutton.which = which;
  event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event Hat(std::uint8_t value, std::uint8_t hat = 0, std::uint8_t which = 0) {
  SDL_Event event{};
  event.type = SDL_JOYHATMOTION;
  event.jhat.which = which;
  event.jhat.hat = hat;
  event.jhat.value = value;
  return event;
}

SDL_Event Axis(std::uint8_t axis, std::int16_t value, std::uint8_t which = 0) {
  SDL_Event event{};
  event.type = SDL_JOYAXISMOTION;
  event.jaxis.which = which;
  event.jaxis.axis = axis;
  event.jaxis.value = value;
  return event;
}

void Handle(const SDL_Event& event) {
  EXPECT_FALSE(HandleEvent(event));
}

// Joystick 0 as an opened desktop pad.
class Pad : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    FindPad();
    padIndex = 0;
  }
  void TearDown() override {
    FindPad();
    ResetGame();
  }
};

// The layout's tests need a build that reads pads.
#define NEEDS_DESKTOP_PADS()                                                   \
  if (kPlatform.desktopPads == 0) {                                            \
    GTEST_SKIP() << kPlatform.name << " reads every joystick as the console's"; \
  }

TEST_F(Pad, ButtonsActAsTheirConsoleButtons) {
  NEEDS_DESKTOP_PADS();
  struct Case {
    std::uint8_t pad;
    int console;  // -1: ignored
  };
  // The layout Linux gives common pads, or the browser's standard one, whose D-pad buttons press
  // the stick's directions (below).
  const bool standard = kPlatform.padLayout == kStandardPads;
  const std::vector<Case> cases =
      standard ? std::vector<Case>{{0, 13}, {1, 14}, {2, 12}, {3, 15}, {4, 17}, {5, 16},
                                   {8, 9}, {9, kStart}, {6, -1}, {7, -1}, {10, -1}, {11, -1},
                                   {16, -1}, {255, -1}}
               : std::vector<Case>{{0, 13}, {1, 14}, {2, 12}, {3, 15}, {4, 17}, {5, 16},
                                   {6, 9}, {7, kStart}, {8, -1}, {9, -1}, {13, -1}, {18, -1},
                                   {19, -1}, {255, -1}};
  const std::uint8_t start = standard ? 9 : 7;
  for (const Case& c : cases) {
    ResetGame();
    isRIGHTkey = 1;  // held with its step consumed: only a console button event maps it again
    Handle(PadButtonEvent(SDL_JOYBUTTONDOWN, c.pad));
    std::set<int> expected = {kRight};
    if (c.console >= 0 && c.console != kStart) {
      expected.insert(c.console);
    }
    EXPECT_EQ(Held(), expected) << "pad button " << int(c.pad) << " down: " << Text(Held());
    EXPECT_EQ(moveX, c.console >= 0 ? 1 : 0) << "pad button " << int(c.pad);
    EXPECT_EQ(isMenu, c.console == kStart ? 1 : 0) << "Start opens the menu at once";
    Handle(PadButtonEvent(SDL_JOYBUTTONUP, c.pad));
    EXPECT_EQ(Held(), std::set<int>{kRight}) << "pad button " << int(c.pad) << " up";
  }
  // Start again closes the menu, at once as well.
  ResetGame();
  Handle(PadButtonEvent(SDL_JOYBUTTONDOWN, start));
  Handle(PadButtonEvent(SDL_JOYBUTTONUP, start));
  Handle(PadButtonEvent(SDL_JOYBUTTONDOWN, start));
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(GAME, 1);
  if (standard) {
    // The D-pad's buttons, 12 up, 13 down, 14 left, 15 right, are the stick's directions.
    const std::uint8_t pads[] = {12, 13, 14, 15};
    const int directions[] = {kUp, kDown, kLeft, kRight};
    for (int i = 0; i < 4; ++i) {
      ResetGame();
      Handle(PadButtonEvent(SDL_JOYBUTTONDOWN, pads[i]));
      EXPECT_EQ(Held(), std::set<int>{directions[i]}) << "D-pad button " << int(pads[i]);
      Handle(PadButtonEvent(SDL_JOYBUTTONUP, pads[i]));
      EXPECT_TRUE(Held().empty()) << "D-pad button " << int(pads[i]) << " up";
    }
  }
}

TEST_F(Pad, ShouldersStepTheVolumeToBothEnds) {
  NEEDS_DESKTOP_PADS();
  struct Case {
    std::int8_t from;
    std::uint8_t pad;
    std::int8_t to;
  };
  const Case cases[] = {
      {127, 4, 117}, {10, 4, 0}, {5, 4, 0}, {0, 4, 0},
      {0, 5, 10}, {116, 5, 126}, {120, 5, 127}, {127, 5, 127},
  };
  for (const Case& c : cases) {
    ResetGame();
    _VOLUME = c.from;
    Handle(PadButtonEvent(SDL_JOYBUTTONDOWN, c.pad));
    EXPECT_EQ(_VOLUME, c.to) << "pad button " << int(c.pad) << " at " << int(c.from);
    EXPECT_EQ(Mix_Volume(-1, -1), c.to) << "the mixer follows";
    Handle(PadButtonEvent(SDL_JOYBUTTONUP, c.pad));
    EXPECT_EQ(_VOLUME, c.to) << "a release steps nothing";
  }
}

TEST_F(Pad, HatHoldsItsDirections) {
  NEEDS_DESKTOP_PADS();
  struct Case {
    const char* name;
    std::uint8_t value;
    std::set<int> held;
    std::int8_t moveX, moveY;
  };
  const std::vector<Case> cases = {
      {"centred", SDL_HAT_CENTERED, {}, 0, 0},
      {"up", SDL_HAT_UP, {kUp}, 0, -1},
      {"right", SDL_HAT_RIGHT, {kRight}, 1, 0},
      {"down", SDL_HAT_DOWN, {kDown}, 0, 1},
      {"left", SDL_HAT_LEFT, {kLeft}, -1, 0},
      {"right-up", SDL_HAT_RIGHTUP, {kUp, kRight}, 1, -1},
      {"right-down", SDL_HAT_RIGHTDOWN, {kDown, kRight}, 1, 1},
      {"left-up", SDL_HAT_LEFTUP, {kUp, kLeft}, -1, -1},
      {"left-down", SDL_HAT_LEFTDOWN, {kDown, kLeft}, -1, 1},
      // No D-pad reports these, but nothing stops a driver: the four-way mapper decides.
      {"all four", 15, {kUp, kLeft, kDown, kRight}, -1, 1},
      {"bits past the four", 0xF0, {}, 0, 0},
  };
  for (const Case& c : cases) {
    ResetGame();
    Handle(Hat(c.value));
    EXPECT_EQ(Held(), c.held) << c.name << ": " << Text(Held());
    EXPECT_EQ(moveX, c.moveX) << c.name;
    EXPECT_EQ(moveY, c.moveY) << c.name;
    Handle(Hat(SDL_HAT_CENTERED));
    EXPECT_EQ(Held(), std::set<int>{}) << c.name << ", centred again";
    EXPECT_EQ(moveX, 0) << c.name;
    EXPECT_EQ(moveY, 0) << c.name;
  }
}

TEST_F(Pad, HatMovingStraightOnReleasesWhatItLeft) {
  NEEDS_DESKTOP_PADS();
  struct Case {
    const char* name;
    std::uint8_t from, to;
    std::set<int> held;
    std::int8_t moveX, moveY;
  };
  const std::vector<Case> cases = {
      {"up to down", SDL_HAT_UP, SDL_HAT_DOWN, {kDown}, 0, 1},
      {"left to right", SDL_HAT_LEFT, SDL_HAT_RIGHT, {kRight}, 1, 0},
      {"right-up to right", SDL_HAT_RIGHTUP, SDL_HAT_RIGHT, {kRight}, 1, 0},
      {"up to left-up", SDL_HAT_UP, SDL_HAT_LEFTUP, {kUp, kLeft}, -1, -1},
      {"left-down to right-up", SDL_HAT_LEFTDOWN, SDL_HAT_RIGHTUP, {kUp, kRight}, 1, -1},
  };
  for (const Case& c : cases) {
    ResetGame();
    Handle(Hat(c.from));
    Handle(Hat(c.to));
    EXPECT_EQ(Held(), c.held) << c.name << ": " << Text(Held());
    EXPECT_EQ(moveX, c.moveX) << c.name;
    EXPECT_EQ(moveY, c.moveY) << c.name;
    Handle(Hat(SDL_HAT_CENTERED));
  }
}

TEST_F(Pad, StickPastHalfDeflectionHoldsADirection) {
  NEEDS_DESKTOP_PADS();
  struct Case {
    std::uint8_t axis;
    std::int16_t value;
    std::set<int> held;
  };
  const std::vector<Case> cases = {
      {0, 0, {}},           {0, 16384, {}},          {0, -16384, {}},
      {0, 16385, {kRight}}, {0, -16385, {kLeft}},    {0, 32767, {kRight}},
      {0, -32768, {kLeft}}, {1, 16384, {}},          {1, -16384, {}},
      {1, 16385, {kDown}},  {1, -16385, {kUp}},      {1, 32767, {kDown}},
      {1, -32768, {kUp}},   {2, 32767, {}},          {2, -32768, {}},
      {3, -32768, {}},      {255, 32767, {}},
  };
  for (const Case& c : cases) {
    ResetGame();
    Handle(Axis(c.axis, c.value));
    EXPECT_EQ(Held(), c.held) << "axis " << int(c.axis) << " at " << c.value;
    Handle(Axis(c.axis, 0));
    EXPECT_EQ(Held(), std::set<int>{}) << "axis " << int(c.axis) << " back at centre";
    EXPECT_EQ(moveX, 0);
    EXPECT_EQ(moveY, 0);
  }
  // Both axes at once: the four-way mapper moves diagonally, as two held stick buttons do.
  ResetGame();
  Handle(Axis(0, 32767));
  Handle(Axis(1, -32768));
  EXPECT_EQ(moveX, 1);
  EXPECT_EQ(moveY, -1);
  Handle(Axis(0, 20000));  // still past half: nothing changes
  EXPECT_EQ(Held(), (std::set<int>{kUp, kRight}));
  Handle(Axis(0, -32768));  // straight across to the other side
  EXPECT_EQ(Held(), (std::set<int>{kUp, kLeft}));
  EXPECT_EQ(moveX, -1);
  Handle(Axis(1, 100));
  EXPECT_EQ(moveY, 0);
  EXPECT_EQ(moveX, -1);
}

TEST_F(Pad, DirectionHeldByHatAndStickWaitsForBoth) {
  NEEDS_DESKTOP_PADS();
  // Either releases first: the direction stays held until the other lets go too.
  for (const bool hatFirst : {true, false}) {
    ResetGame();
    Handle(Hat(SDL_HAT_LEFT));
    Handle(Axis(0, -32768));
    EXPECT_EQ(Held(), std::set<int>{kLeft});
    Handle(hatFirst ? Hat(SDL_HAT_CENTERED) : Axis(0, 0));
    EXPECT_EQ(Held(), std::set<int>{kLeft}) << (hatFirst ? "hat" : "stick") << " let go first";
    EXPECT_EQ(moveX, -1);
    Handle(hatFirst ? Axis(0, 0) : Hat(SDL_HAT_CENTERED));
    EXPECT_EQ(Held(), std::set<int>{});
    EXPECT_EQ(moveX, 0);
  }
  // A hat other than 0 holds nothing and releases nothing.
  ResetGame();
  Handle(Hat(SDL_HAT_DOWN));
  Handle(Hat(SDL_HAT_UP, 1));
  Handle(Hat(SDL_HAT_CENTERED, 1));
  EXPECT_EQ(Held(), std::set<int>{kDown});
  EXPECT_EQ(moveY, 1);
  Handle(Hat(SDL_HAT_CENTERED));
}

TEST_F(Pad, ConsoleNumberedEventsAreReadAsToday) {
  struct Case {
    const char* name;
    std::int16_t pad;
    std::uint8_t which;
  };
  std::vector<Case> cases = {
      {"no opened pad, joystick 0", -1, 0},
      {"no opened pad, joystick 3", -1, 3},
      {"pad 0, joystick 1", 0, 1},
      {"pad 1, joystick 0", 1, 0},
  };
  if (kPlatform.desktopPads == 0) {
    cases.push_back({"the pad's own joystick on a handheld", 0, 0});
  }
  for (const Case& c : cases) {
    for (std::uint8_t b = 0; b < 24; ++b) {
      ResetGame();
      padIndex = c.pad;
      Handle(PadButtonEvent(SDL_JOYBUTTONDOWN, b, c.which));
      std::set<int> expected;
      if (b < 19 && b != kStart) {
        expected.insert(b);
      }
      EXPECT_EQ(Held(), expected) << c.name << ", button " << int(b) << ": " << Text(Held());
      EXPECT_EQ(isMenu, b == kStart ? 1 : 0) << c.name << ", button " << int(b);
      EXPECT_EQ(_VOLUME, b == 17 ? 117 : 127) << c.name << ", button " << int(b);
      Handle(PadButtonEvent(SDL_JOYBUTTONUP, b, c.which));
      EXPECT_EQ(Held(), std::set<int>{}) << c.name << ", button " << int(b) << " up";
    }
    // Its hats and axes are dropped, as they always were.
    ResetGame();
    padIndex = c.pad;
    for (const SDL_Event& e : {Hat(SDL_HAT_RIGHTDOWN, 0, c.which), Axis(0, -32768, c.which),
                               Axis(1, 32767, c.which)}) {
      Handle(e);
    }
    EXPECT_EQ(Held(), std::set<int>{}) << c.name;
    EXPECT_EQ(moveX, 0) << c.name;
    EXPECT_EQ(moveY, 0) << c.name;
  }
}

TEST_F(Pad, JoystickZeroIsOpenedOnlyWhereThePadIsRead) {
  // Where the buttons come as keys, the device's pad must not speak too: SDL sends a joystick's
  // events only once it is opened.
  joystickOpens.clear();
  InitStick(0);
  if (kPlatform.joystick != 0) {
    EXPECT_EQ(joystickOpens, std::vector<int>{0}) << kPlatform.name;
  } else {
    EXPECT_EQ(joystickOpens, std::vector<int>{}) << kPlatform.name;
  }
}

TEST_F(Pad, StartUpFindsNoPadHeadless) {
  // The dummy driver has no joysticks: the harness's events keep the console's numbering.
  padIndex = 5;
  FindPad();
  EXPECT_EQ(padIndex, -1);
}

TEST_F(Pad, HatThroughTheLoopMovesTheCursor) {
  NEEDS_DESKTOP_PADS();
  DrainEvents();
  const std::int8_t from = mx;
  StartTick();
  std::thread side([] {
    WaitPresents(1);
    SDL_Event e = Hat(SDL_HAT_RIGHT);
    SDL_PushEvent(&e);
    WaitPresents(Presents().size() + 3);
    e = Hat(SDL_HAT_CENTERED);
    SDL_PushEvent(&e);
    SDL_Delay(200);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  });
  EventLoop();
  side.join();
  StopTick();
  RestoreAssets();
  EXPECT_GE((mx - from + 10) % 10, 3) << "held right moved the cursor one column per run";
  EXPECT_EQ(isRIGHTkey, 0) << "centred released it";
  EXPECT_EQ(moveX, 0);
}

}  // namespace
