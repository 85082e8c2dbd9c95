// Group labelling in select and count mode, and the select and cancel actions of the tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"

namespace {

using Rows = std::vector<std::string>;

// Colour 1 winds inwards from the top-left corner to its inner end at (4, 2); ten passes do not
// carry the smallest label all the way round.
const Rows kSpiral = {"1211111111", "1212222221", "1212111121", "1212222121",
                      "1211111121", "1222222221", "1111111111"};

// Seven rows of ten dots, which is what MarkRows gives when no cell carries a label. Tests copy it
// and set single characters as [row][column].
const Rows kEmptyMarks(7, "..........");

class GroupsTest : public ::testing::Test {
 protected:
  // ResetGame starts a new game and empties the sound record, so a test's own SetBoard has to come
  // after it.
  void SetUp() override { ResetGame(); }
};

// One sample pixel stands for a whole cell on a 32-pixel pitch: cell (9, 6) is read at (289, 209).
std::uint16_t CellPixel(int c, int r) { return ScreenPixel(32 * c + 1, 32 * r + 17); }

// The empty background alternates like a chessboard: (0, 0) has an even sum and takes the first
// colour, (1, 0) the second.
std::uint16_t Background(int c, int r) {
  return (c + r) % 2 == 0 ? Rgb(133, 196, 222) : Rgb(142, 189, 159);
}

std::uint16_t Crimson() { return Rgb(157, 0, 56); }

int Marked() {
  int n = 0;
  for (std::uint8_t label : checkPan) {
    n += label != 0 ? 1 : 0;
  }
  return n;
}

// Every marked cell carries the same label.
void ExpectOneLabel() {
  // An empty grid passes as well, so callers check the number or the place of the marks
  // separately.
  std::set<std::uint8_t> labels;
  for (std::uint8_t label : checkPan) {
    if (label != 0) {
      labels.insert(label);
    }
  }
  EXPECT_LE(labels.size(), 1u);
}

// The marks of one colour: '#' where the board holds it.
Rows ColourMarks(const Rows& board, char colour) {
  // Cells count whether or not they are connected. For a selection that leaves part of a colour
  // out, the caller has to clear those cells itself.
  Rows marks = board;
  for (std::string& row : marks) {
    for (char& cell : row) {
      cell = cell == colour ? '#' : '.';
    }
  }
  return marks;
}

// Every cell but the skipped one shows the selection tile exactly where marks has '#'.
void ExpectTilesOn(const Rows& marks, int skipC = -1, int skipR = -1) {
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (c == skipC && r == skipR) {
        continue;  // the cursor frame covers it
      }
      // Cells holding an unselected bubble are expected to show the background too, so the sampled
      // pixel must be one that the bubble picture leaves uncovered.
      const bool tile = marks[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
      EXPECT_EQ(CellPixel(c, r), tile ? Crimson() : Background(c, r)) << "cell " << c << "," << r;
    }
  }
}

// A failed ASSERT returns from this helper only. The failure is recorded, but the calling test
// carries on with its next line.
void Tick() { ASSERT_TRUE(RunTick()); }

TEST_F(GroupsTest, SelectMarksTheWholeGroupUnderTheCursorOnly) {
  struct Case {
    const char* name;
    Rows board;
    std::uint8_t x, y;
    Rows marks;
  };
  // Each board also holds a second group of the same colour and a diagonal neighbour of that
  // colour, neither of which may be selected.
  const Rows vertical = {"..........", "...2......", "..21......", "...12.....",
                         "...21..11.", "..........", ".........."};
  const Rows verticalMarks = {"..........", "..........", "...#......", "...#......",
                              "..........", "..........", ".........."};
  const Rows horizontal = {"..........", "..........", "...211....", "....231...",
                           "..........", "1.........", "1........."};
  const Rows horizontalMarks = {"..........", "..........", "....##....", "..........",
                                "..........", "..........", ".........."};
  const Rows ell = {"..1.......", ".12.......", ".1.....1..", ".111...1..",
                    "..........", "..........", ".........."};
  const Rows ellMarks = {"..........", ".#........", ".#........", ".###......",
                         "..........", "..........", ".........."};
  const Rows ring = {"..........", "......333.", "......323.", "......333.",
                     "333.......", "3.3.......", "333......."};
  const Rows ringMarks = {"..........", "......###.", "......#.#.", "......###.",
                          "..........", "..........", ".........."};
  const Rows cornerRingMarks = {"..........", "..........", "..........", "..........",
                                "###.......", "#.#.......", "###......."};
  const Rows cup = {"..........", "..4.4.....", "..4.4.....", "..444.....",
                    "..........", "........44", ".........."};
  const Rows cupMarks = {"..........", "..#.#.....", "..#.#.....", "..###.....",
                         "..........", "..........", ".........."};
  // Each shape is started from several of its cells, because the result must not depend on where
  // in the group the cursor stands. Both arms of the U, for example, must give the same seven
  // marks.
  const std::vector<Case> cases = {
      {"vertical pair, top cell", vertical, 3, 2, verticalMarks},
      {"vertical pair, bottom cell", vertical, 3, 3, verticalMarks},
      {"horizontal pair, left cell", horizontal, 4, 2, horizontalMarks},
      {"horizontal pair, right cell", horizontal, 5, 2, horizontalMarks},
      {"L, top end", ell, 1, 1, ellMarks},
      {"L, corner", ell, 1, 3, ellMarks},
      {"L, foot end", ell, 3, 3, ellMarks},
      {"ring, top left", ring, 6, 1, ringMarks},
      {"ring, bottom right", ring, 8, 3, ringMarks},
      {"ring on the board corner", ring, 2, 6, cornerRingMarks},
      {"U, left arm top", cup, 2, 1, cupMarks},
      {"U, right arm top", cup, 4, 1, cupMarks},
      {"U, bottom middle", cup, 3, 3, cupMarks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(c.board);
    // A board has only 70 cells, so 99 can't be a real size, and a Check that left sum alone would
    // be noticed.
    sum = 99;
    const std::uint8_t size = Check(c.x, c.y, 1);
    int expected = 0;
    for (const std::string& row : c.marks) {
      for (char cell : row) {
        expected += cell == '#' ? 1 : 0;
      }
    }
    EXPECT_EQ(size, expected);
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(_check, 1);
    EXPECT_EQ(MarkRows(), c.marks);
    ExpectOneLabel();
  }
}

// The arms in columns 2 and 4 meet only in row 3. A size of 7 together with _jogak above 1 shows
// that more than one label was given out and the whole group was still selected.
TEST_F(GroupsTest, UOpenAtTheTopStartsWithTwoLabels) {
  SetBoard({"..........", "..4.4.....", "..4.4.....", "..444.....", "..........",
            "..........", ".........."});
  EXPECT_EQ(Check(3, 3, 1), 7);
  EXPECT_GT(_jogak, 1);
}

// The cell at (4, 2) has a neighbour of its own colour at (5, 2), unlike the lone bubble tested
// further down, and its result is 1 rather than 0.
TEST_F(GroupsTest, SpiralInnerEndSelectsItselfAlone) {
  SetBoard(kSpiral);
  EXPECT_EQ(Check(4, 2, 1), 1);
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(_check, 1);
  Rows marks = kEmptyMarks;
  marks[2][4] = '#';
  EXPECT_EQ(MarkRows(), marks);
}

// Colour 1 fills 43 cells of the spiral. Without the inner end 42 remain, and each of them must
// select the same 42.
TEST_F(GroupsTest, SpiralFromAnyOtherCellSelectsTheRestOfIt) {
  Rows rest = ColourMarks(kSpiral, '1');
  rest[2][4] = '.';
  int tried = 0;
  for (std::uint8_t r = 0; r < 7; ++r) {
    for (std::uint8_t c = 0; c < 10; ++c) {
      if (kSpiral[r][c] != '1' || (c == 4 && r == 2)) {
        continue;
      }
      // The board is set again for each start cell, which clears the marks, so no result can lean
      // on the selection before it.
      SetBoard(kSpiral);
      EXPECT_EQ(Check(c, r, 1), 42) << "from " << int{c} << "," << int{r};
      EXPECT_EQ(MarkRows(), rest) << "from " << int{c} << "," << int{r};
      ExpectOneLabel();
      ++tried;
    }
  }
  // Guards the loop itself: had the filter skipped cells by mistake, the expectations inside would
  // have passed without running.
  EXPECT_EQ(tried, 42);
}

// With select 0, cells of the start colour are marked all over the board, connected or not, and
// _check stays 0. Here sum is no group size but the number of same-colour neighbours of the start
// cell.
TEST_F(GroupsTest, CountModeLabelsEveryCellOfTheColour) {
  struct Case {
    const char* name;
    Rows board;
    std::uint8_t x, y;
    std::uint8_t labels;      // expected _jogak
    std::uint8_t neighbours;  // expected sum: same-colour neighbours of the start cell
  };
  // _jogak can exceed the number of connected groups: colour 1 of the spiral is one connected
  // group, yet 3 labels are expected. The lone-cell board has four separate groups of colour 3 and
  // expects 4.
  const std::vector<Case> cases = {
      {"spiral from its outer end", kSpiral, 0, 0, 3, 1},
      {"lone start cell", {"..........", ".3........", "...33.....", "....3.....", "..........",
                           "3.........", "3........3"}, 1, 1, 4, 0},
      {"start cell with four neighbours", {"..........", "....2.....", "...222....", "....2.....",
                                           "..........", "..........", ".....2...2"}, 4, 2, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(c.board);
    _check = 0;
    Check(c.x, c.y, 0);
    EXPECT_EQ(_jogak, c.labels);
    EXPECT_EQ(sum, c.neighbours);
    EXPECT_EQ(_check, 0);
    const char colour = c.board[c.y][c.x];
    EXPECT_EQ(MarkRows(), ColourMarks(c.board, colour));
  }
}

// When no two neighbours share a colour, each bubble is its own group and _jogak must equal the
// bubble count. On the second board that is 20 for colour 1 and 15 for colour 2.
TEST_F(GroupsTest, IsolatedBubblesEachGetTheirOwnLabel) {
  std::vector<Rows> boards = {
      {"1234512345", "3451234512", "5123451234", "2345123451", "4512345123", "1234512345",
       "3451234512"},
      {"1.1.1.1.1.", ".2.2.2.2.2", "1.1.1.1.1.", ".2.2.2.2.2", "1.1.1.1.1.", ".2.2.2.2.2",
       "1.1.1.1.1."},
  };
  // Random boards with holes where no two neighbours share a colour.
  Prng prng{12345u};
  for (int n = 0; n < 30; ++n) {
    Rows board(7, std::string(10, '.'));
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 10; ++c) {
        if (prng.Below(4) == 0) {
          continue;
        }
        char colour = 0;
        // Cells are filled row by row, so only the left and upper neighbours can already hold a
        // colour. They rule out at most two of the five, so a fitting colour is always left to
        // draw.
        do {
          colour = static_cast<char>('1' + prng.Below(5));
        } while ((c > 0 && board[r][c - 1] == colour) || (r > 0 && board[r - 1][c] == colour));
        board[r][c] = colour;
      }
    }
    boards.push_back(board);
  }
  for (const Rows& board : boards) {
    for (char colour = '1'; colour <= '5'; ++colour) {
      int count = 0;
      int firstC = -1;
      int firstR = -1;
      for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 10; ++c) {
          if (board[r][c] == colour) {
            // Keeps the first cell in reading order as the start cell while the count goes on.
            if (count++ == 0) {
              firstC = c;
              firstR = r;
            }
          }
        }
      }
      // A colour missing from the board has no start cell, and -1 would reach Check as 255.
      if (count == 0) {
        continue;
      }
      SetBoard(board);
      Check(static_cast<std::uint8_t>(firstC), static_cast<std::uint8_t>(firstR), 0);
      EXPECT_EQ(_jogak, count) << "colour " << colour << " on\n" << ::testing::PrintToString(board);
      EXPECT_EQ(MarkRows(), ColourMarks(board, colour));
    }
  }
}

TEST_F(GroupsTest, EmptyCellChangesNothing) {
  SetBoard({"..........", "..11......", "..........", "..........", "..........",
            "..........", "........22"});
  // A real selection is made first, so that there are marks and tiles that a call on an empty cell
  // could wrongly wipe out.
  ASSERT_EQ(Check(2, 1, 1), 2);
  for (std::uint8_t select : {std::uint8_t{0}, std::uint8_t{1}}) {
    SCOPED_TRACE(int{select});
    for (std::uint8_t check : {std::uint8_t{0}, std::uint8_t{1}}) {
      _check = check;
      sum = 33;
      _jogak = 44;
      checkPan[55] = 7;  // not a selection, just something that must survive
      // Taken after the 7 is written, so the copy includes cell (5, 5). MarkRows shows any label
      // as '#', which is why the value itself is compared separately.
      const Rows marks = MarkRows();
      const std::vector<std::uint16_t> screenBefore = ScreenCopy();
      EXPECT_EQ(Check(0, 0, select), 0);
      EXPECT_EQ(MarkRows(), marks);
      EXPECT_EQ(checkPan[55], 7);
      EXPECT_EQ(sum, 33);
      EXPECT_EQ(_jogak, 44);
      EXPECT_EQ(_check, check);
      // Comparing inside EXPECT_TRUE keeps a failure from printing two lists of 76800 pixels.
      EXPECT_TRUE(ScreenCopy() == screenBefore);
      checkPan[55] = 0;
    }
  }
}

TEST_F(GroupsTest, LoneBubbleClearsTheSelectionWithoutSelecting) {
  SetBoard({"..........", "..11......", "..........", "..........", "..........",
            "......3...", "........22"});
  for (std::uint8_t check : {std::uint8_t{0}, std::uint8_t{1}}) {
    SCOPED_TRACE(int{check});
    ASSERT_EQ(Check(2, 1, 1), 2);
    // Written after the selection, because that Check sets _check to 1 and would hide the round
    // that starts from 0.
    _check = check;
    _jogak = 44;
    EXPECT_EQ(Check(6, 5, 1), 0);
    EXPECT_EQ(MarkRows(), kEmptyMarks);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(_jogak, 44);
    EXPECT_EQ(_check, check);
    // Not redrawn: the old tiles are still on screen.
    EXPECT_EQ(CellPixel(2, 1), Crimson());
    EXPECT_EQ(CellPixel(3, 1), Crimson());
  }
}

TEST_F(GroupsTest, SelectionTileDrawnOnSelectedCellsOnly) {
  SetBoard(kSpiral);
  ASSERT_EQ(Check(9, 3, 1), 42);
  // The test runs no tick, so the tiles must come from Check itself.
  ExpectTilesOn(MarkRows());
  // A later selection replaces the tiles of the earlier one.
  ASSERT_EQ(Check(1, 1, 1), 27);
  // The 42 cells of the first selection must be back to background here, so a new selection has to
  // repaint more than its own cells.
  ExpectTilesOn(ColourMarks(kSpiral, '2'));
}

// The sound depends on the size, while _check also becomes 1 for a selection of one cell: the
// spiral's inner end is silent but still counts as selected.
TEST_F(GroupsTest, SelectActionSoundsOnlyForTwoOrMore) {
  struct Case {
    const char* name;
    Rows board;
    std::int8_t startX, stepX;  // the cursor may enter the cell in the same tick
    std::int8_t y;
    std::uint8_t size;
    std::vector<int> sounds;
    std::uint8_t check;
  };
  const Rows pairs = {"..........", "..11......", "..........", "..........", "..........",
                      "......3...", "........22"};
  const std::vector<Case> cases = {
      {"pair", pairs, 2, 0, 1, 2, {0}, 1},
      {"pair entered this tick", pairs, 1, 1, 1, 2, {0}, 1},
      {"pair entered by wrapping", pairs, 0, -1, 6, 2, {0}, 1},
      {"spiral inner end", kSpiral, 4, 0, 2, 1, {}, 1},
      {"spiral body", kSpiral, 0, 0, 0, 42, {0}, 1},
      {"lone bubble", pairs, 6, 0, 5, 0, {}, 0},
      {"empty cell", pairs, 0, 0, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGame();
    SetBoard(c.board);
    mx = c.startX;
    my = c.y;
    // Set after ResetGame, which clears the steps. The tick must move the cursor before it
    // selects: from x 0 a step of -1 wraps to 9, where the pair in row 6 lies.
    moveX = c.stepX;
    isBkey = 1;
    Tick();
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(Marked(), c.size);
    EXPECT_EQ(_check, c.check);
    // The tick leaves B set, unlike X, which it clears when it handles the cancel.
    EXPECT_EQ(isBkey, 1);
    if (c.size > 0) {
      EXPECT_EQ(sum, c.size);
      EXPECT_NE(checkPan[mx + 10 * my], 0);
    }
  }
}

TEST_F(GroupsTest, SelectionDrawnInTheTickThatMakesIt) {
  SetBoard(kSpiral);
  mx = 9;
  my = 3;
  isBkey = 1;
  Tick();
  Rows marks = ColourMarks(kSpiral, '1');
  marks[2][4] = '.';
  ASSERT_EQ(MarkRows(), marks);
  ExpectTilesOn(marks, 9, 3);
}

TEST_F(GroupsTest, BAndXInOneTickSelectThenCancel) {
  SetBoard({"..........", "..........", "..........", "..111.....", "..........",
            "..........", "........22"});
  mx = 3;
  my = 3;
  isBkey = 1;
  isXkey = 1;
  Tick();
  EXPECT_EQ(Sounds(), (std::vector<int>{0, 2}));
  EXPECT_EQ(MarkRows(), kEmptyMarks);
  // Cancelling removes the marks but leaves _check at 1, so a further cancel still counts as one
  // after a selection.
  EXPECT_EQ(_check, 1);
  EXPECT_EQ(isXkey, 0);
  EXPECT_EQ(isBkey, 1);
}

TEST_F(GroupsTest, CancelWithoutSelectionIsSilent) {
  ASSERT_EQ(_check, 0);
  isXkey = 1;
  Tick();
  EXPECT_EQ(Sounds(), std::vector<int>{});
  // X is used up even when there is nothing to cancel.
  EXPECT_EQ(isXkey, 0);
  EXPECT_EQ(_check, 0);
}

TEST_F(GroupsTest, EveryCancelAfterASelectionPlays) {
  SetBoard({"..........", "..........", "..........", "..111.....", "..........",
            "..........", "........22"});
  mx = 3;
  my = 3;
  isBkey = 1;
  Tick();
  ASSERT_EQ(Sounds(), std::vector<int>{0});
  // With B still set, the following ticks would select the group again and add its sound.
  isBkey = 0;
  for (int press = 1; press <= 3; ++press) {
    isXkey = 1;
    Tick();
    EXPECT_EQ(isXkey, 0);
    EXPECT_EQ(MarkRows(), kEmptyMarks);
    EXPECT_EQ(_check, 1);
    // The record keeps growing through the test: one select sound, then one cancel sound for each
    // press, so 2, 3 and 4 entries.
    EXPECT_EQ(Sounds().size(), 1u + press);
    EXPECT_EQ(Sounds().back(), 2);
  }
  // A tick with X released plays nothing more.
  Tick();
  EXPECT_EQ(Sounds().size(), 4u);
}

TEST_F(GroupsTest, CancelledTilesStayUntilTheirCellsAreRedrawn) {
  SetBoard({"..........", "..........", "..........", "..111.....", "..........",
            "..........", "........22"});
  mx = 2;
  my = 3;
  isBkey = 1;
  isXkey = 1;
  Tick();
  isBkey = 0;
  ASSERT_EQ(MarkRows(), kEmptyMarks);
  // The tick redrew only the cursor cell; the other two keep their tiles.
  Rows onScreen = {"..........", "..........", "..........", "...##.....", "..........",
                   "..........", ".........."};
  ExpectTilesOn(onScreen, 2, 3);
  // Each step right redraws the cell the cursor leaves.
  moveX = 1;
  // moveX is set only once, and each tick still takes a step, so the cursor goes from column 2 to
  // 3, 4 and 5.
  for (int c = 3; c <= 5; ++c) {
    Tick();
    ASSERT_EQ(mx, c);
    // The cell is cleared one step early, which does no harm because the cursor stands on it and
    // it is skipped. It is compared on the next tick, once the cursor has left.
    onScreen[3][static_cast<std::size_t>(c)] = '.';
    ExpectTilesOn(onScreen, c, 3);
  }
}

}  // namespace
