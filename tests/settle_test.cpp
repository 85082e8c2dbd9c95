// Popping a selection, settling the board, scoring, and what follows the last move of a board.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"

namespace {

using Rows = std::vector<std::string>;

// What MarkRows() should give when no cell carries a selection mark: seven rows of ten dots.
const Rows kEmptyMarks(7, "..........");

// The tests share the game's global state, so it is reset before each one. SetUp runs once per
// TEST_F, not once per entry of a case table, so loops that play a board to its end call
// ResetGame() again themselves.
class SettleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
};

// Holds B with the cursor on (x, y) for two ticks: the first selects, the second pops.
void SelectAndPop(std::int8_t x, std::int8_t y) {
  // Both ticks run off one setting of isBkey: selecting leaves it set, and only the pop clears it.
  // The asserts between them prove that the first tick only selected. A failed assert leaves just
  // this helper, and the calling test carries on.
  mx = x;
  my = y;
  isBkey = 1;
  ASSERT_TRUE(RunTick());
  ASSERT_EQ(_check, 1);
  ASSERT_NE(checkPan[x + 10 * y], 0);
  ASSERT_TRUE(RunTick());
}

// The bubbles of column c from top to bottom.
std::string Column(const Rows& board, int c) {
  std::string column;
  for (int r = 0; r < 7; ++r) {
    // Holes are skipped, so a column reads the same before and after it falls: 1, hole, 2 and
    // hole, 1, 2 both give "12".
    if (board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '.') {
      column += board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
  }
  return column;
}

// The colours dealt are not compared one by one, only held to 1 to 5. What must be exact is the
// full count of 70, the cleared marks and the cursor back on (5, 3).
void ExpectFreshBoard() {
  for (int i = 0; i < kCells; ++i) {
    EXPECT_GE(PAN[i], 1) << "cell " << i;
    EXPECT_LE(PAN[i], 5) << "cell " << i;
  }
  EXPECT_EQ(_gu, 70);
  EXPECT_EQ(MarkRows(), kEmptyMarks);
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(my, 3);
  EXPECT_EQ(_check, 0);
}

TEST_F(SettleTest, PopThroughTheTickRemovesScoresAndSettles) {
  // Of 13 bubbles, the two 1s in column 4 go, which scores 2 * 1 = 2 and leaves 11. The 3 above
  // them drops onto the 5, and as column 6 is empty, columns 2 to 5 each move one to the right.
  SetBoard({"..........", "..........", "..........", "....3.....", "....1.....",
            "...21...22", "..3452.545"});
  score = 0;
  mx = 4;
  my = 4;
  isBkey = 1;
  ASSERT_TRUE(RunTick());
  ASSERT_EQ(sum, 2);
  isXkey = 1;  // seen by the pop tick: nothing left to cancel
  ASSERT_TRUE(RunTick());
  EXPECT_EQ(Sounds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(isBkey, 0);
  EXPECT_EQ(isXkey, 0);
  EXPECT_EQ(score, 2u);
  EXPECT_EQ(_gu, 11);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(_check, 0);
  EXPECT_EQ(MarkRows(), kEmptyMarks);
  EXPECT_EQ(BoardRows(), (Rows{"..........", "..........", "..........", "..........",
                               "..........", "....23..22", "...3452545"}));
  EXPECT_EQ(GAME, 1);
  EXPECT_EQ(isMenu, 0);
  EXPECT_EQ(_gameOver, 0);
  // The redraw took every selection tile away.
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (c == mx && r == my) {
        continue;  // under the cursor frame
      }
      // Cells are 32 pixels square below a strip of 16, so this is the pixel one in from the
      // cell's top left corner: cell (0, 0) is read at (1, 17).
      EXPECT_NE(ScreenPixel(32 * c + 1, 32 * r + 17), Rgb(157, 0, 56)) << c << "," << r;
    }
  }
  // With B released and pressed again, the next tick selects rather than pops.
  isBkey = 1;
  // On the settled board (8, 5) and (9, 5) are a pair of 2s. A sum of 2 with _gu still 11 shows
  // they were selected and not yet removed.
  mx = 8;
  my = 5;
  ASSERT_TRUE(RunTick());
  EXPECT_EQ(_gu, 11);
  EXPECT_EQ(sum, 2);
}

TEST_F(SettleTest, RebuildSettlesBoards) {
  struct Case {
    const char* name;
    Rows before;
    Rows after;
  };
  // In the first case columns 0, 8 and 9 hold 3-4-5, 2-3 and 1. Each falls to the floor in its own
  // order, and then column 0 moves to 7 to stand against the other two.
  const std::vector<Case> cases = {
      {"bubbles fall in order and columns pack right",
       {"3........1", "..........", "4.........", "..........", "5.......2.", "........3.",
        ".........."},
       {"..........", "..........", "..........", "..........", ".......3..", ".......42.",
        ".......531"}},
      {"empty middle column closes up, right columns stay",
       {"1234.12345", "2345.23451", "3451.34512", "4512.45123", "5123.51234", "1234.12345",
        "2345.23451"},
       {".123412345", ".234523451", ".345134512", ".451245123", ".512351234", ".123412345",
        ".234523451"}},
      {"several empty columns, the rightmost among them",
       {"..........", "..........", "..........", "..........", ".1........", ".2...4....",
        ".31..5...."},
       {"..........", "..........", "..........", "..........", ".......1..", ".......2.4",
        ".......315"}},
      {"alternating holes in one column",
       {"1.........", ".........5", "2.........", "..........", "3.........", "..........",
        "4........."},
       {"..........", "..........", "..........", "........1.", "........2.", "........3.",
        "........45"}},
      {"gap at the bottom of a full column",
       {"1111121111", "2222232222", "3333343333", "4444454444", "5555515555", "1111111111",
        "22222.2222"},
       {"11111.1111", "2222222222", "3333333333", "4444444444", "5555555555", "1111111111",
        "2222212222"}},
      {"settled board stays",
       {"..........", "..........", "..........", "..........", "......1234", "......2345",
        ".....34512"},
       {"..........", "..........", "..........", "..........", "......1234", "......2345",
        ".....34512"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(c.before);
    // Settling only moves bubbles, so the count set up with the board must come out unchanged.
    const std::uint8_t bubbles = _gu;
    Rebuild();
    EXPECT_EQ(BoardRows(), c.after);
    EXPECT_EQ(_gu, bubbles);
  }
}

TEST_F(SettleTest, RebuildLeavesNoHoleUnderABubbleAndNoGapBeforeAColumn) {
  Prng prng{2024u};
  for (int n = 0; n < 500; ++n) {
    Rows board(7, std::string(10, '.'));
    // Drawn once per board, from 1 to 9, so the boards range from nearly bare to nearly full.
    const std::uint32_t density = 1 + prng.Below(9);  // out of 10
    for (int c = 0; c < 10; ++c) {
      if (prng.Below(4) == 0) {
        continue;  // an emptied column
      }
      for (int r = 0; r < 7; ++r) {
        if (prng.Below(10) < density) {
          board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
              static_cast<char>('1' + prng.Below(5));
        }
      }
    }
    // The expected result is worked out from the board before Rebuild() runs. Columns that came
    // out empty by chance are left out just like those emptied on purpose.
    std::vector<std::string> columns;
    for (int c = 0; c < 10; ++c) {
      if (!Column(board, c).empty()) {
        columns.push_back(Column(board, c));
      }
    }
    SetBoard(board);
    Rebuild();
    const Rows after = BoardRows();
    SCOPED_TRACE(::testing::PrintToString(board));
    // The non-empty columns keep their bubbles in order, packed against the right edge.
    const std::size_t firstFilled = 10 - columns.size();
    for (std::size_t c = 0; c < 10; ++c) {
      const std::string column = Column(after, static_cast<int>(c));
      // With three filled columns firstFilled is 7: columns 0 to 6 must be empty, and column 7
      // must hold what was the leftmost filled one.
      EXPECT_EQ(column, c < firstFilled ? std::string() : columns[c - firstFilled]) << "column " << c;
      // Resting on the floor: the bubbles fill the bottom rows.
      for (std::size_t r = 0; r < 7; ++r) {
        // A column of three must fill rows 4 to 6 and nothing above. A column never has more than
        // seven bubbles, so the unsigned subtraction cannot wrap.
        EXPECT_EQ(after[r][c] != '.', r >= 7 - column.size()) << "cell " << c << "," << r;
      }
    }
  }
}

// Two bubbles or fewer left bring a fresh board, whether or not they match. With three left, play
// goes on if two of one colour touch, and the game is over if none do.
TEST_F(SettleTest, PopEndsTheBoardByWhatIsLeft) {
  enum class Then { kPlayOn, kFreshBoard, kGameOver };
  struct Case {
    const char* name;
    Rows board;
    std::int8_t x, y;
    std::uint32_t points;
    Then then;
    Rows after;  // for kPlayOn and kGameOver
  };
  const Rows none;
  // Five empty rows, to which bottom() adds the two given ones to make seven.
  const Rows empty(5, "..........");
  auto bottom = [&](const char* row5, const char* row6) {
    Rows rows = empty;
    rows.push_back(row5);
    rows.push_back(row6);
    return rows;
  };
  // The pair that meets late has its 2s in columns 3 and 5 until the pop. Settling brings them to
  // 7 and 8, so the search for a move has to come after the columns close up.
  const std::vector<Case> cases = {
      {"three bubbles of three colours", bottom("..........", ".....11234"), 5, 6, 2,
       Then::kGameOver, bottom("..........", ".......234")},
      {"three bubbles, one colour twice but apart", bottom("..........", ".....11212"), 6, 6, 2,
       Then::kGameOver, bottom("..........", ".......212")},
      {"three bubbles with a pair", bottom("..........", ".....11223"), 5, 6, 2, Then::kPlayOn,
       bottom("..........", ".......223")},
      {"a pair that meets only once columns close up",
       {"..........", "..........", "..........", "..........", "...2......", "...1......",
        "...1.2...3"},
       3, 5, 2, Then::kPlayOn, bottom("..........", ".......223")},
      {"two neighbours of one colour left", bottom("..........", ".....11122"), 5, 6, 6,
       Then::kFreshBoard, none},
      {"two bubbles of two colours left", bottom("..........", ".....11123"), 7, 6, 6,
       Then::kFreshBoard, none},
      {"board emptied", bottom("..........", "........33"), 9, 6, 2, Then::kFreshBoard, none},
      {"whole board of one colour", Rows(7, "4444444444"), 0, 0, 70 * 69, Then::kFreshBoard,
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have ended the game and opened the menu, which would carry over into
    // this one.
    ResetGame();
    SetBoard(c.board);
    // Starting above zero shows that points are added to the score and that it survives the
    // dealing of a fresh board.
    score = 50;
    SelectAndPop(c.x, c.y);
    EXPECT_EQ(Sounds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(score, 50u + c.points);
    switch (c.then) {
      case Then::kFreshBoard:
        ExpectFreshBoard();
        EXPECT_EQ(sum, 0);  // nothing is selected on the fresh board
        EXPECT_EQ(GAME, 1);
        EXPECT_EQ(isMenu, 0);
        EXPECT_EQ(_gameOver, 0);
        break;
      case Then::kPlayOn:
        EXPECT_EQ(BoardRows(), c.after);
        EXPECT_EQ(GAME, 1);
        EXPECT_EQ(isMenu, 0);
        EXPECT_EQ(_gameOver, 0);
        break;
      case Then::kGameOver:
        EXPECT_EQ(BoardRows(), c.after);  // left on view under the menu
        EXPECT_EQ(_gu, 3);
        // The total equals the bubble count when no two neighbours match, here 3 and 3.
        EXPECT_EQ(_jogak, _gu);
        EXPECT_EQ(GAME, 0);
        EXPECT_EQ(isMenu, 1);
        EXPECT_EQ(_gameOver, 1);
        break;
    }
    EXPECT_EQ(MarkRows(), kEmptyMarks);
  }
}

TEST_F(SettleTest, PopScoresSizeTimesSizeLessOne) {
  struct Case {
    std::uint8_t size;
    std::uint32_t points;
  };
  for (const Case& c : {Case{2, 2}, Case{3, 6}, Case{10, 90}}) {
    SCOPED_TRACE(int{c.size});
    ResetGame();
    // The lower rows hold only 2s and 3s, so the 1s laid in the top row form a group of exactly
    // the wanted size. The matching columns below leave plenty of moves, so the game goes on.
    Rows board(7, "2233223322");
    board[0] = std::string(c.size, '1') + std::string(10 - c.size, '4');
    SetBoard(board);
    score = 1000;
    SelectAndPop(0, 0);
    EXPECT_EQ(score, 1000u + c.points);
    EXPECT_EQ(_gu, 70 - c.size);
    EXPECT_EQ(GAME, 1);
  }
}

TEST_F(SettleTest, SingleCellSelectionPopsForNothing) {
  SetBoard({"1211111111", "1212222221", "1212111121", "1212222121", "1211111121", "1222222221",
            "1111111111"});
  score = 1000;
  // One cell scores 1 * 0 = 0, yet it is still removed, with the pop sound, and the column above
  // it falls.
  SelectAndPop(4, 2);
  EXPECT_EQ(Sounds(), std::vector<int>{1});  // the selection itself was silent
  EXPECT_EQ(score, 1000u);
  EXPECT_EQ(_gu, 69);
  EXPECT_EQ(PAN[4 + 10 * 0], 0);  // column 4 moved down by one
  EXPECT_EQ(PAN[4 + 10 * 1], 1);
  EXPECT_EQ(PAN[4 + 10 * 2], 2);
}

TEST_F(SettleTest, PopCalledDirectlyRemovesTheMarkedCells) {
  SetBoard({"..........", "..........", "..........", "..........", ".......55.",
            ".......14.", "......2333"});
  // Check() marks the three 3s on the floor without a tick and without a sound, so only the pop is
  // heard. The score goes from 7 to 7 + 3 * 2 = 13, and column 9, now empty, is filled from the
  // left.
  ASSERT_EQ(Check(7, 6, 1), 3);
  score = 7;
  isBkey = 1;
  PopAction();
  EXPECT_EQ(isBkey, 0);
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_EQ(score, 13u);
  EXPECT_EQ(_gu, 5);
  EXPECT_EQ(BoardRows(), (Rows{"..........", "..........", "..........", "..........",
                               "..........", "........55", ".......214"}));
  EXPECT_EQ(GAME, 1);
}

TEST_F(SettleTest, CheckOverTotalEqualsBubblesExactlyWhenNoMoveIsLeft) {
  Prng prng{77u};
  int over = 0;
  int playable = 0;
  for (int n = 0; n < 400; ++n) {
    Rows board(7, std::string(10, '.'));
    const bool isolated = prng.Below(2) == 0;
    for (std::size_t r = 0; r < 7; ++r) {
      for (std::size_t c = 0; c < 10; ++c) {
        if (prng.Below(3) == 0) {
          continue;
        }
        char colour = 0;
        do {
          colour = static_cast<char>('1' + prng.Below(5));
        } while (isolated &&
                 ((c > 0 && board[r][c - 1] == colour) || (r > 0 && board[r - 1][c] == colour)));
        board[r][c] = colour;
      }
    }
    if (isolated && prng.Below(3) == 0) {
      // One pair somewhere is enough to play on.
      const std::size_t r = prng.Below(7);
      // Stops at 8 so that the right-hand cell c + 1 stays on the board. An empty cell here makes
      // the pair two 3s.
      const std::size_t c = prng.Below(9);
      board[r][c + 1] = board[r][c] == '.' ? '3' : board[r][c];
      board[r][c] = board[r][c + 1];
    }
    SetBoard(board);
    checkPan[prng.Below(70)] = 9;  // stale labels must be cleared
    // A separate search for a move, taken before CheckOver() runs, to judge its total against.
    const bool moves = HasSameColourNeighbours();
    CheckOver();
    SCOPED_TRACE(::testing::PrintToString(board));
    EXPECT_EQ(_jogak == _gu, !moves);
    EXPECT_LE(_jogak, _gu);
    EXPECT_EQ(MarkRows(), kEmptyMarks);
    (moves ? playable : over) += 1;
  }
  // Guards against a generator that makes only one kind of board, which would leave half of the
  // rule untested. About a third of the 400 boards should have no move.
  EXPECT_GT(over, 50);
  EXPECT_GT(playable, 50);
}

}  // namespace
