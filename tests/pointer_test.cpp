// The mouse and the touchscreen, one run of the tick at a time: motion aims the cursor or the
// menu's highlight, a left click is one B press where it lands, a right click one X press, the
// top bar is the Start button and the wheel the volume buttons.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"
#include "view/view.h"

namespace {

const std::uint8_t kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5;

void Move(std::uint16_t x, std::uint16_t y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  EXPECT_FALSE(HandleEvent(event));
}

void Button(std::uint8_t type, std::uint8_t button, std::uint16_t x, std::uint16_t y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  EXPECT_FALSE(HandleEvent(event));
}
void Down(std::uint8_t button, std::uint16_t x, std::uint16_t y) {
  Button(SDL_MOUSEBUTTONDOWN, button, x, y);
}
void Up(std::uint8_t button, std::uint16_t x, std::uint16_t y) {
  Button(SDL_MOUSEBUTTONUP, button, x, y);
}
// A whole click on the middle of cell (c, r).
void Click(int c, int r, std::uint8_t button = kLeft) {
  const auto x = static_cast<std::uint16_t>(32 * c + 16);
  const auto y = static_cast<std::uint16_t>(32 * r + 32);
  Down(button, x, y);
  Up(button, x, y);
}
void ClickAt(std::uint16_t x, std::uint16_t y) {
  Down(kLeft, x, y);
  Up(kLeft, x, y);
}
void ClickTopBar() { ClickAt(160, 8); }

bool CursorAt(int c, int r) { return Shows(image, 64, 0, 32 * c, 32 * r + 16, 32, 32); }
bool MenuShown() { return Shows(menu, 0, 0, 110, 80, 100, 6) && Shows(menu, 0, 96, 110, 176, 100, 4); }
bool HighlightShown(int item) { return Shows(menu, 100, 6 + 30 * item, 110, 86 + 30 * item, 100, 30); }

const std::vector<std::string> kNoMarks(7, "..........");
const int kSelect = 0, kPop = 1, kCancel = 2;  // the sounds, as indices into wave

// A settled board: a red pair at (4, 6) and (5, 6), a yellow one at the right end, three lone
// bubbles besides.
const std::vector<std::string> kTwoPairs = {
    "..........", "..........", "..........", "..........",
    "..........", "........5.", "....113422"};

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { ResetGame(); }
};

TEST_F(Pointer, ClickShorterThanARunSelectsOnItsCell) {
  SetBoard(kTwoPairs);
  Click(4, 6);
  EXPECT_EQ(_check, 0) << "nothing happens before the run";
  RunTick();
  EXPECT_EQ(mx, 4);
  EXPECT_EQ(my, 6);
  EXPECT_EQ(_check, 1);
  EXPECT_EQ(MarkRows()[6], "....##....");
  EXPECT_EQ(Sounds(), std::vector<int>{kSelect});
  EXPECT_EQ(isBkey, 0) << "a click sets no button flag";
  EXPECT_TRUE(CursorAt(4, 6));
}

TEST_F(Pointer, HeldLeftButtonIsOnePress) {
  SetBoard(kTwoPairs);
  Down(kLeft, 144, 224);
  for (int run = 0; run < 4; ++run) {
    RunTick();
  }
  EXPECT_EQ(_gu, 7) << "a held B would have popped by now";
  EXPECT_EQ(MarkRows()[6], "....##....");
  EXPECT_EQ(Sounds(), std::vector<int>{kSelect});
  Up(kLeft, 144, 224);
  RunTick();
  Down(kLeft, 176, 224);  // pressed again, on the other cell of the selection
  RunTick();
  EXPECT_EQ(_gu, 5);
  EXPECT_EQ(score, 2u);
  EXPECT_EQ(Sounds(), (std::vector<int>{kSelect, kPop}));
}

TEST_F(Pointer, ClickActsOnItsCellWhileADirectionIsHeld) {
  SetBoard(kTwoPairs);
  HandleEvent(JoyButton(SDL_JOYBUTTONDOWN, 6));  // right
  Click(4, 6);
  RunTick();
  EXPECT_EQ(mx, 4) << "the click's cell, not one step past it";
  EXPECT_EQ(MarkRows()[6], "....##....");
  Click(4, 6);  // the same place again: the cursor stepped on, the click brings it back
  RunTick();
  EXPECT_EQ(_gu, 5);
}

TEST_F(Pointer, ClicksSelectPopAndSwitchGroups) {
  SetBoard(kTwoPairs);
  Click(4, 6);
  RunTick();
  Click(9, 6);  // another group: selected instead, as B would
  RunTick();
  EXPECT_EQ(MarkRows()[6], "........##");
  EXPECT_EQ(_gu, 7);
  Click(8, 6);
  RunTick();
  EXPECT_EQ(BoardRows()[6], ".....11345") << "the yellow pair popped, the 5 fell, all closed up";
  EXPECT_EQ(MarkRows(), kNoMarks);
  EXPECT_EQ(score, 2u);
  EXPECT_EQ(Sounds(), (std::vector<int>{kSelect, kSelect, kPop}));
}

TEST_F(Pointer, ClicksBetweenTwoRunsCountOnePerRunUpToTwo) {
  SetBoard({"..........", "..........", "..........", "..........",
            "..........", "....33....", "....114523"});
  Click(4, 6);
  Click(4, 6);
  Click(4, 6);  // a third click waiting is dropped
  RunTick();
  EXPECT_EQ(MarkRows()[6], "....##....");
  RunTick();
  EXPECT_EQ(BoardRows()[6], "....334523");
  RunTick();
  EXPECT_EQ(MarkRows(), kNoMarks) << "the third click would select the 3s that fell";
  EXPECT_EQ(Sounds(), (std::vector<int>{kSelect, kPop}));
}

TEST_F(Pointer, RightClickIsOneXPress) {
  SetBoard(kTwoPairs);
  Click(3, 3, kRight);
  RunTick();
  EXPECT_TRUE(Sounds().empty()) << "no selection: silence, as X";
  Click(4, 6);
  RunTick();
  Down(kRight, 300, 30);  // anywhere on the screen, even held
  RunTick();
  RunTick();
  EXPECT_EQ(MarkRows(), kNoMarks);
  EXPECT_EQ(mx, 4) << "a right click does not move the cursor";
  EXPECT_EQ(Sounds(), (std::vector<int>{kSelect, kCancel}));
  EXPECT_EQ(isXkey, 0);
}

TEST_F(Pointer, MotionMovesTheCursorAtTheNextRun) {
  Move(200, 100);  // cell (6, 2)
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(my, 3);
  RunTick();
  EXPECT_EQ(mx, 6);
  EXPECT_EQ(my, 2);
  EXPECT_TRUE(CursorAt(6, 2));
  EXPECT_FALSE(CursorAt(5, 3)) << "the cell left is redrawn";

  // Only a new place aims: buttons move the cursor away and it stays away.
  HandleEvent(JoyButton(SDL_JOYBUTTONDOWN, 6));
  RunTick();
  HandleEvent(JoyButton(SDL_JOYBUTTONUP, 6));
  Move(210, 110);  // the same cell
  RunTick();
  EXPECT_EQ(mx, 7);

  // A new place and a held direction in one run: the pointer's cell, then the step.
  Move(20, 20);
  HandleEvent(JoyButton(SDL_JOYBUTTONDOWN, 4));
  RunTick();
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(my, 1);
}

TEST_F(Pointer, BurstOfMotionLandsOnTheLastCell) {
  Prng prng{12345};
  for (int i = 0; i < 10000; ++i) {
    Move(static_cast<std::uint16_t>(prng.Below(320)), static_cast<std::uint16_t>(prng.Below(240)));
  }
  Move(319, 239);
  RunTick();
  EXPECT_EQ(mx, 9);
  EXPECT_EQ(my, 6);
  EXPECT_EQ(Presents().size(), 1u);
}

TEST_F(Pointer, InputOffTheScreenOrOfNoButtonIsIgnored) {
  SetBoard(kTwoPairs);
  _VOLUME = 60;
  struct Case {
    std::uint8_t button;  // 0 for a motion
    std::uint16_t x, y;
  };
  const Case cases[] = {
      {0, 320, 100},   {0, 100, 240},     {0, 65535, 65535}, {kLeft, 320, 224},
      {kLeft, 16, 240}, {kLeft, 65535, 5}, {kLeft, 0, 65535}, {kRight, 400, 100},
      {kWheelUp, 320, 0}, {kWheelDown, 65535, 65535}, {kMiddle, 144, 224},
  };
  for (const Case& c : cases) {
    if (c.button == 0) {
      Move(c.x, c.y);
    } else {
      Down(c.button, c.x, c.y);
      Up(c.button, c.x, c.y);
    }
    RunTick();
  }
  for (int button = 6; button <= 255; ++button) {
    Down(static_cast<std::uint8_t>(button), 144, 224);
    Up(static_cast<std::uint8_t>(button), 144, 224);
  }
  RunTick();
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(my, 3);
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(_VOLUME, 60);
  EXPECT_EQ(MarkRows(), kNoMarks);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Presents().size(), std::size(cases) + 1) << "only the runs presented";
}

TEST_F(Pointer, TopBarIsTheStartButton) {
  RunTick();
  ClearRecords();
  ClickTopBar();
  EXPECT_EQ(isMenu, 1) << "opens at once";
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Presents().empty()) << "the next run presents it";
  RunTick();
  EXPECT_TRUE(HighlightShown(0));
  ClickAt(0, 0);
  EXPECT_EQ(isMenu, 0) << "closes at once";
  EXPECT_EQ(Presents().size(), 2u);

  // A click on the board still waiting is dropped with the screen it was meant for: here it
  // lies under Quit game.
  ClickAt(150, 160);
  ClickTopBar();
  EXPECT_TRUE(RunTick());
  EXPECT_EQ(isMenu, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(_currMenu, 0);

  GameOver();
  ClearRecords();
  ClickTopBar();
  EXPECT_EQ(isMenu, 1) << "after game over Start only redraws the menu";
  EXPECT_EQ(GAME, 0);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Presents().empty());
}

TEST_F(Pointer, HoverHighlightsAnItemAtTheNextRun) {
  ClickTopBar();
  Move(150, 150);  // Quit game, y 146..175
  EXPECT_EQ(_currMenu, 0);
  RunTick();
  EXPECT_EQ(_currMenu, 2);
  EXPECT_TRUE(HighlightShown(2));
  Move(110, 116);  // the first pixel of Option
  Move(20, 200);   // off the items: the highlight stays
  RunTick();
  EXPECT_EQ(_currMenu, 2);
  Move(209, 115);  // the last pixel of New game
  RunTick();
  EXPECT_EQ(_currMenu, 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(isMenu, 1) << "hovering chooses nothing";
}

TEST_F(Pointer, ClickOnAnItemCarriesItOut) {
  // Off the items, and on Option: nothing happens, and nothing stays pressed.
  ClickTopBar();
  score = 40;
  const std::vector<std::string> board = BoardRows();
  ClickAt(60, 100);
  RunTick();
  ClickAt(150, 130);
  RunTick();
  EXPECT_EQ(_currMenu, 1);
  EXPECT_TRUE(HighlightShown(1));
  RunTick();
  EXPECT_EQ(isMenu, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(isBkey, 0);
  EXPECT_EQ(BoardRows(), board);

  // New game: the board is dealt afresh and the cursor comes under the pointer.
  ClickAt(150, 100);
  RunTick();
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(score, 0u);
  EXPECT_EQ(mx, 4);
  EXPECT_EQ(my, 2);
  EXPECT_EQ(MarkRows(), kNoMarks) << "the click that chose New game selects nothing";

  // Quit game ends the ticking, as the menu does.
  ClickTopBar();
  ClickAt(180, 170);
  EXPECT_FALSE(RunTick());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(_currMenu, 2);
  EXPECT_TRUE(HighlightShown(2));
}

TEST_F(Pointer, PopEndingTheGameDropsTheNextClick) {
  SetBoard({"..........", "..........", "..........", "..........",
            "..........", "..........", ".....11234"});
  Click(5, 6);
  RunTick();
  Click(5, 6);
  ClickAt(150, 100);  // under New game once the menu is up
  RunTick();
  ASSERT_EQ(_gameOver, 1);
  RunTick();
  EXPECT_EQ(_gameOver, 1) << "a click meant for the board chose nothing in the menu";
  EXPECT_EQ(isMenu, 1);
}

TEST_F(Pointer, WheelStepsTheVolumeAndClamps) {
  struct Case {
    std::int8_t from;
    std::uint8_t wheel;
    std::int8_t to;
  };
  const Case cases[] = {
      {127, kWheelUp, 127}, {120, kWheelUp, 127}, {60, kWheelUp, 70},
      {0, kWheelDown, 0},   {5, kWheelDown, 0},   {60, kWheelDown, 50},
  };
  for (const Case& c : cases) {
    _VOLUME = c.from;
    Down(c.wheel, 100, 100);
    EXPECT_EQ(_VOLUME, c.to) << int(c.from);
    EXPECT_EQ(Mix_Volume(0, -1), c.to);
    Up(c.wheel, 100, 100);
    EXPECT_EQ(_VOLUME, c.to) << "the release changes nothing";
    EXPECT_EQ(isVolUPkey, 0);
    EXPECT_EQ(isVolDOWNkey, 0);
  }
  RunTick();
  EXPECT_EQ(mx, 5) << "the wheel does not aim";
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
