// One run of the tick at a time: cursor, menu, the Start and volume buttons, and what is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"
#include "view/view.h"

namespace {

// The event goes straight to the handler on the test's own thread, so what it changes can be
// checked before the next RunTick.
void Press(std::uint8_t number) { HandleEvent(JoyButton(SDL_JOYBUTTONDOWN, number)); }
void Release(std::uint8_t number) { HandleEvent(JoyButton(SDL_JOYBUTTONUP, number)); }

const std::uint8_t kUp = 0, kDown = 4, kRight = 6, kStart = 8, kSelect = 9, kB = 13, kX = 14,
                   kVolUp = 16, kVolDown = 17;

// Cells are 32 pixels square below a 16-pixel strip: column 5, row 3 is at (160, 112).
bool CursorAt(int c, int r) { return Shows(image, 64, 0, 32 * c, 32 * r + 16, 32, 32); }
// Only the top 6 and bottom 4 pixel rows of the 100 x 100 menu are compared, because the three
// 30-pixel items between them change with the highlight.
bool MenuShown() { return Shows(menu, 0, 0, 110, 80, 100, 6) && Shows(menu, 0, 96, 110, 176, 100, 4); }
// The highlighted items lie to the right of the plain menu in the sheet, from x = 100; item 2 is
// taken from y = 66 and expected at y = 146.
bool HighlightShown(int item) { return Shows(menu, 100, 6 + 30 * item, 110, 86 + 30 * item, 100, 30); }

bool WholeScreenPresents(std::size_t n) {
  const std::vector<SDL_Rect> p = Presents();
  if (p.size() != n) {
    return false;
  }
  for (const SDL_Rect& r : p) {
    if (r.x != 0 || r.y != 0 || r.w != 320 || r.h != 240) {
      return false;
    }
  }
  return true;
}

const std::vector<std::string> kNoPairs = {
    "1234512345", "2345123451", "3451234512", "4512345123",
    "5123451234", "1234512345", "2345123451"};

class Tick : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { ResetGame(); }
};

TEST_F(Tick, CursorWrapsAtEveryEdge) {
  struct Case {
    std::int8_t x, y, stepX, stepY, toX, toY;
  };
  const Case cases[] = {
      {9, 3, 1, 0, 0, 3}, {0, 3, -1, 0, 9, 3}, {4, 0, 0, -1, 4, 6},
      {4, 6, 0, 1, 4, 0}, {9, 6, 1, 1, 0, 0}, {0, 0, -1, -1, 9, 6}, {3, 2, 1, 1, 4, 3},
  };
  for (const Case& c : cases) {
    mx = c.x;
    my = c.y;
    moveX = c.stepX;
    moveY = c.stepY;
    RunTick();
    EXPECT_EQ(mx, c.toX) << int(c.x) << "," << int(c.y);
    EXPECT_EQ(my, c.toY) << int(c.x) << "," << int(c.y);
    EXPECT_EQ(ox, c.x);
    EXPECT_EQ(oy, c.y);
  }
}

// One press is enough, as the held direction applies again in each run. From column 5, run 5 wraps
// to column 0 and run 12 ends at column 7.
TEST_F(Tick, HeldRightMovesOneColumnPerRun) {
  Press(kRight);
  for (int run = 1; run <= 12; ++run) {
    RunTick();
    EXPECT_EQ(mx, (5 + run) % 10);
    EXPECT_EQ(my, 3);
  }
}

// The tick looks at what is held when it runs and not at past presses. The pair under the cursor
// gives B something to select, so _check staying 0 shows the press was lost.
TEST_F(Tick, PressAndReleaseBetweenRunsIsLost) {
  SetBoard({"11........", "..........", "..........", "..........",
            "..........", "..........", ".........."});
  mx = 0;
  my = 0;
  Press(kB);
  Release(kB);
  Press(kRight);
  Release(kRight);
  RunTick();
  EXPECT_EQ(_check, 0);
  EXPECT_EQ(mx, 0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Tick, OrdinaryRunRedrawsTheCellLeftAndPresentsWholeScreen) {
  EXPECT_FALSE(CursorAt(5, 3)) << "Start draws no cursor";
  RunTick();
  EXPECT_TRUE(CursorAt(5, 3));
  EXPECT_TRUE(WholeScreenPresents(1));
  moveX = 1;
  RunTick();
  EXPECT_TRUE(CursorAt(6, 3));
  EXPECT_FALSE(CursorAt(5, 3)) << "the cell left behind is redrawn";
  EXPECT_TRUE(WholeScreenPresents(2));
}

TEST_F(Tick, StartButtonOpensMenuForNextRunAndClosesAtOnce) {
  RunTick();
  ClearRecords();
  Press(kStart);
  EXPECT_EQ(isMenu, 1);
  EXPECT_EQ(isStartKey, 0);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Presents().empty()) << "opening waits for the tick to present";
  Release(kStart);
  // The step stays set through the menu, where it is ignored, and takes effect in the first run
  // after closing: the cursor then shows at column 6.
  moveX = 1;
  RunTick();
  EXPECT_EQ(mx, 5) << "held directions do not move the board cursor in the menu";
  EXPECT_TRUE(HighlightShown(0));
  EXPECT_TRUE(WholeScreenPresents(1));

  Press(kStart);
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(GAME, 1);
  EXPECT_TRUE(WholeScreenPresents(2)) << "closing presents at once";
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(CursorAt(5, 3)) << "cursor returns with the next tick";
  // Digit pictures are 10 pixels apart in the sheet and the last place of the score is at x = 306,
  // so this looks for a final 0.
  const int digitsShown = Shows(digit, 0, 0, 306, 1, 10, 13);
  EXPECT_FALSE(digitsShown) << "score area is cleared until the next tick";
  RunTick();
  EXPECT_TRUE(CursorAt(6, 3));
  EXPECT_TRUE(Shows(digit, 0, 0, 306, 1, 10, 13));
}

TEST_F(Tick, StartAfterGameOverOnlyRedrawsMenu) {
  GameOver();
  ClearRecords();
  Press(kStart);
  EXPECT_EQ(isMenu, 1);
  EXPECT_EQ(GAME, 0);
  EXPECT_EQ(_gameOver, 1);
  EXPECT_TRUE(Presents().empty());
  EXPECT_TRUE(MenuShown());
}

TEST_F(Tick, XHeldInMenuActsAfterClosing) {
  SetBoard({"11........", "..........", "..........", "..........",
            "..........", "..........", ".........."});
  mx = 0;
  my = 0;
  isBkey = 1;
  RunTick();
  ASSERT_EQ(_check, 1);
  // B must not be held in the menu, or the next run would choose the highlighted New game.
  isBkey = 0;
  Press(kStart);
  Press(kX);
  RunTick();
  EXPECT_EQ(isXkey, 1) << "X is not acted on in the menu";
  EXPECT_EQ(checkPan[0], 1);
  Press(kStart);
  RunTick();
  EXPECT_EQ(isXkey, 0);
  EXPECT_EQ(checkPan[0], 0);
}

// Each press steps by 10 for every volume button then held, so B pressed with volume up held takes
// 60 to 70 and then 80. With both held, 127 stays at 127 on the up step and drops to 117 on the
// down step.
TEST_F(Tick, VolumeButtonsStepAndClamp) {
  struct Case {
    std::int8_t from;
    std::vector<std::uint8_t> held;  // pressed in order, the last press is the one measured
    std::int8_t to;
  };
  const Case cases[] = {
      {116, {kVolUp}, 126},         {117, {kVolUp}, 127},        {120, {kVolUp}, 127},
      {10, {kVolDown}, 0},          {5, {kVolDown}, 0},          {50, {kVolDown}, 40},
      {60, {kVolUp, kB}, 80},       {127, {kVolUp, kVolDown}, 117},
      {30, {kVolDown, kVolUp}, 20},  // both held: every press steps up, then down
  };
  for (const Case& c : cases) {
    ResetGame();
    _VOLUME = c.from;
    for (std::uint8_t b : c.held) {
      Press(b);
    }
    EXPECT_EQ(_VOLUME, c.to) << "from " << int(c.from);
    EXPECT_EQ(Mix_Volume(0, -1), c.to);
    for (std::uint8_t b : c.held) {
      Release(b);
    }
    EXPECT_EQ(_VOLUME, c.to) << "a release never changes the volume";
  }
}

class Menu : public Tick {};

TEST_F(Menu, HighlightWrapsBothWays) {
  EXPECT_EQ(_currMenu, 0);
  MenuItemUP();
  EXPECT_EQ(_currMenu, 2);
  MenuItemUP();
  EXPECT_EQ(_currMenu, 1);
  MenuItemDOWN();
  MenuItemDOWN();
  EXPECT_EQ(_currMenu, 0) << "down from Quit game wraps to New game";
}

TEST_F(Menu, HeldDownStepsOncePerButtonEvent) {
  Press(kStart);
  Press(kDown);
  RunTick();
  RunTick();
  RunTick();
  EXPECT_EQ(_currMenu, 1);
  EXPECT_TRUE(HighlightShown(1));
  Press(kRight);  // any other button re-applies the held direction
  RunTick();
  EXPECT_EQ(_currMenu, 2);
  EXPECT_EQ(isRIGHTkey, 0) << "a menu step drops the held horizontal";
  EXPECT_EQ(moveX, 1);
}

// Nothing uses up B on Option, so isBkey stays 1 and a later move to another item acts on it at
// once.
TEST_F(Menu, OptionDoesNothingWhileHeld) {
  Press(kStart);
  _currMenu = 1;
  Press(kB);
  const std::vector<std::string> board = BoardRows();
  for (int run = 0; run < 3; ++run) {
    EXPECT_TRUE(RunTick());
  }
  EXPECT_EQ(isMenu, 1);
  EXPECT_EQ(isBkey, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(BoardRows(), board);
}

// A run moves the highlight first and then acts on the item it reached: up from New game wraps to
// Quit game, and B chooses that.
TEST_F(Menu, NavigationComesBeforeTheChoice) {
  struct Case {
    const char* name;
    std::uint8_t highlighted;
    std::vector<std::uint8_t> presses;
    std::uint8_t chosen;  // 0 New game, 2 Quit game
  };
  const Case cases[] = {
      {"up held, B pressed on New game", 0, {kUp, kB}, 2},
      {"B held on Option, down pressed", 1, {kB, kDown}, 2},
      {"B held on Option, up pressed", 1, {kB, kUp}, 0},
      {"Select held on Option, up pressed", 1, {kSelect, kUp}, 0},
  };
  for (const Case& c : cases) {
    ResetGame();
    score = 40;
    Press(kStart);
    _currMenu = c.highlighted;
    for (std::uint8_t b : c.presses) {
      Press(b);
    }
    ClearRecords();
    const bool again = RunTick();
    EXPECT_EQ(_currMenu, c.chosen) << c.name;
    if (c.chosen == 2) {
      EXPECT_FALSE(again) << c.name;
      EXPECT_EQ(done, 1) << c.name;
      EXPECT_EQ(isMenu, 1) << c.name;
      EXPECT_TRUE(HighlightShown(2)) << c.name << ": the last run still draws the menu";
      EXPECT_TRUE(WholeScreenPresents(1)) << c.name;
    } else {
      EXPECT_TRUE(again) << c.name;
      EXPECT_EQ(isMenu, 0) << c.name;
      EXPECT_EQ(score, 0u) << c.name;
      EXPECT_TRUE(WholeScreenPresents(2)) << c.name << ": New game presents, then the run";
    }
  }
}

// New game puts the cursor at column 5, row 3, and the same run then applies the held Right.
TEST_F(Menu, NewGameWithRightHeldEndsOneColumnRight) {
  Press(kStart);
  Press(kRight);
  Press(kB);
  RunTick();
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(mx, 6);
  EXPECT_EQ(my, 3);
  EXPECT_TRUE(CursorAt(6, 3));
}

// Choosing New game must use up B, or the second run could select a group under the cursor.
TEST_F(Menu, BHeldThroughNewGameSelectsNothing) {
  Press(kStart);
  Press(kB);
  RunTick();
  RunTick();
  EXPECT_EQ(isBkey, 0);
  EXPECT_EQ(_check, 0);
  EXPECT_EQ(MarkRows(), std::vector<std::string>(7, ".........."));
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Menu, GameOverShowsMenuAndScoreThenNewGameStartsAtZero) {
  SetBoard({"11........", "..........", "..........", "..........",
            "..........", "..........", "2.3.4....."});
  score = 15;
  mx = 0;
  my = 0;
  isBkey = 1;
  RunTick();  // select
  isBkey = 1;
  ClearRecords();
  // Popping two bubbles adds 2 to the score of 15. Three bubbles are too many for a fresh board
  // and no two touch, so the game ends.
  RunTick();  // pop: three lone bubbles are left
  EXPECT_EQ(_gameOver, 1);
  EXPECT_EQ(isMenu, 1);
  EXPECT_EQ(GAME, 0);
  EXPECT_EQ(score, 17u);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(HighlightShown(0));
  EXPECT_TRUE(Shows(digit, 10, 0, 296, 1, 10, 13)) << "the score 0000017 is drawn";
  EXPECT_TRUE(Shows(digit, 70, 0, 306, 1, 10, 13));
  EXPECT_TRUE(WholeScreenPresents(1));
  // The pop leaves empty columns, which gather on the left, so 2, 3 and 4 end in columns 7 to 9.
  EXPECT_TRUE(Shows(bubble, 32, 0, 32 * 7, 16 + 32 * 6, 32, 32)) << "the board stays under the menu";

  RunTick();  // a later run redraws only the menu
  EXPECT_EQ(isMenu, 1);
  Press(kB);
  RunTick();
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(_gameOver, 0);
  EXPECT_EQ(GAME, 1);
  EXPECT_EQ(score, 0u);
  EXPECT_EQ(_gu, 70);
}

TEST_F(Menu, HighlightKeptBetweenOpenings) {
  Press(kStart);
  Press(kDown);
  RunTick();
  // Down is released first because any button event applies a held direction again, which could
  // move the highlight.
  Release(kDown);
  Press(kStart);
  EXPECT_EQ(isMenu, 0);
  Press(kStart);
  EXPECT_EQ(_currMenu, 1);
  // No run has followed, so opening the menu must itself draw the highlight.
  EXPECT_TRUE(HighlightShown(1));
}

}  // namespace
