// Random play through the tick: after every run the game state must still hang together.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "state_check.h"
#include "input/buttons.h"

namespace {

std::int8_t Wrapped(std::int8_t at, std::int8_t step, std::int8_t size) {
  const int moved = at + step;
  return static_cast<std::int8_t>(moved >= size ? 0 : moved < 0 ? size - 1 : moved);
}

std::int8_t RandomStep(Prng& prng) {
  const std::uint32_t pick = prng.Below(5);
  return static_cast<std::int8_t>(pick < 3 ? 0 : pick == 3 ? -1 : 1);
}

// The state every run of the tick must leave behind.
void ExpectInvariants() { ASSERT_EQ(StateFault(), ""); }

// What a run went through, so the test can show that it reached the transitions it guards.
struct Seen {
  int pops = 0;
  int freshBoards = 0;
  int gameOvers = 0;
  int cancels = 0;
};

// A settled board part-way through a game: columns packed right, bubbles on the floor, at least
// three bubbles and one move left. Starting there reaches the end of a board within few ticks.
void SetLateBoard(Prng& prng) {
  do {
    std::vector<std::string> rows(7, std::string(10, '.'));
    const std::uint32_t columns = 2 + prng.Below(4);
    for (std::uint32_t c = 10 - columns; c < 10; ++c) {
      const std::uint32_t height = 1 + prng.Below(3);
      for (std::uint32_t r = 7 - height; r < 7; ++r) {
        rows[r][c] = static_cast<char>('1' + prng.Below(prng.Below(2) == 0 ? 2 : 4));
      }
    }
    SetBoard(rows);
  } while (_gu < 3 || !HasSameColourNeighbours());
  mx = static_cast<std::int8_t>(9 - prng.Below(3));
  my = static_cast<std::int8_t>(6 - prng.Below(2));
}

void PlayOneSeed(std::uint32_t seed, int ticks, Seen& seen) {
  Prng prng{seed * 2654435761u + 1u};
  ResetGame();
  if (seed % 4 != 0) {
    SetLateBoard(prng);
  }
  bool holdB = false;
  std::int8_t stepX = 0;
  std::int8_t stepY = 0;
  for (int t = 0; t < ticks; ++t) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " tick " << t);
    // Buttons as a player might hold them: B pressed and released, X now and then, directions
    // held for a while.
    if (prng.Below(4) == 0) {
      holdB = !holdB;
    }
    // Mostly still, sometimes a one-tick step, sometimes a direction held.
    const std::uint32_t move = prng.Below(8);
    if (move < 2) {
      stepX = RandomStep(prng);
      stepY = RandomStep(prng);
    } else if (move < 6) {
      stepX = 0;
      stepY = 0;
    }
    isBkey = holdB ? 1 : 0;
    isXkey = prng.Below(100) < 6 ? 1 : 0;
    moveX = stepX;
    moveY = stepY;
    isLEFTkey = stepX < 0 ? 1 : 0;
    isRIGHTkey = stepX > 0 ? 1 : 0;
    isUPkey = stepY < 0 ? 1 : 0;
    isDOWNkey = stepY > 0 ? 1 : 0;

    const std::int8_t toX = Wrapped(mx, stepX, 10);
    const std::int8_t toY = Wrapped(my, stepY, 7);
    const bool b = isBkey != 0;
    const bool x = isXkey != 0;
    const bool pops = b && _check != 0 && checkPan[toX + 10 * toY] != 0;
    const std::uint8_t popped = sum;
    const std::uint8_t bubbles = _gu;
    const std::uint32_t scoreBefore = score;
    std::uint8_t board[kCells];
    std::memcpy(board, PAN, sizeof board);
    ClearRecords();

    ASSERT_TRUE(RunTick());

    ASSERT_NO_FATAL_FAILURE(ExpectInvariants());
    ASSERT_EQ(isXkey, 0);
    const bool fresh = pops && bubbles - popped <= 2;
    if (pops) {
      ASSERT_EQ(isBkey, 0);
      ASSERT_EQ(score, scoreBefore + std::uint32_t{popped} * (popped - 1u));
      if (fresh) {
        ASSERT_EQ(_gu, 70);
      } else {
        ASSERT_EQ(_gu, bubbles - popped);
        // Game over exactly when no two neighbours share a colour.
        ASSERT_EQ(_gameOver != 0, !HasSameColourNeighbours());
      }
    } else {
      ASSERT_EQ(std::memcmp(board, PAN, sizeof board), 0);
      ASSERT_EQ(score, scoreBefore);
      ASSERT_EQ(_gameOver, 0);
    }
    // Sounds in order: select (a non-empty cell selected with two or more), pop, cancel (X with
    // the selection flag set, which only a pop or fresh board clears).
    std::vector<int> expected;
    if (b && !pops && PAN[toX + 10 * toY] != 0 && sum > 1) {
      expected.push_back(0);
    }
    if (pops) {
      expected.push_back(1);
    }
    if (x && _check != 0) {
      expected.push_back(2);
      for (std::uint8_t label : checkPan) {
        ASSERT_EQ(label, 0);
      }
    }
    ASSERT_EQ(Sounds(), expected);
    seen.pops += pops ? 1 : 0;
    seen.freshBoards += fresh ? 1 : 0;
    seen.cancels += x && _check != 0 ? 1 : 0;
    ASSERT_EQ(mx, fresh ? 5 : toX);
    ASSERT_EQ(my, fresh ? 3 : toY);

    if (_gameOver != 0) {
      ++seen.gameOvers;
      ASSERT_EQ(GAME, 0);
      ASSERT_EQ(isMenu, 1);
      ResetGame();
    } else {
      ASSERT_EQ(GAME, 1);
      ASSERT_EQ(isMenu, 0);
    }
  }
}

// Every tick presents the whole screen, which costs milliseconds headless, so the run is kept to
// about a thousand ticks; most seeds start late in a board to reach its end.
TEST(PlayTest, RandomPlayKeepsTheStateConsistent) {
  Seen seen;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    PlayOneSeed(seed, 25, seen);
    if (HasFatalFailure()) {
      return;
    }
  }
  EXPECT_GT(seen.pops, 20);
  EXPECT_GT(seen.freshBoards, 0);
  EXPECT_GT(seen.gameOvers, 0);
  EXPECT_GT(seen.cancels, 0);
}

}  // namespace
