// Dealing a fresh board: what Start resets, what it keeps, and how it consumes the generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/board.h"
#include "harness.h"

namespace {

// The generator the deal sees. A script belongs to the thread that installed it, so a library
// calling rand on another thread (the mixer links against it) neither consumes nor counts.
thread_local const std::vector<std::int32_t>* tScript = nullptr;
thread_local std::size_t tNext = 0;
thread_local std::size_t tCalls = 0;
thread_local std::uint32_t tFallback = 0x9E3779B9u;

// Installs a script for the current scope; past its end the generator returns 0.
class ScriptedRand {
 public:
  explicit ScriptedRand(const std::vector<std::int32_t>& values) {
    tScript = &values;
    tNext = 0;
    tCalls = 0;
  }
  ~ScriptedRand() { tScript = nullptr; }
  ScriptedRand(const ScriptedRand&) = delete;
  ScriptedRand& operator=(const ScriptedRand&) = delete;
  std::size_t Calls() const { return tCalls; }
};

}  // namespace

// glibc declares rand noexcept; emscripten's C library does not, and clang holds a definition
// to the declaration. There rand and srand also share one object of the static C library, so
// srand is replaced too, lest the linker take both; the scripted rand ignores the seed anyway.
#if defined(__EMSCRIPTEN__)
#define RAND_NOEXCEPT
extern "C" void srand(unsigned) {}
#else
#define RAND_NOEXCEPT noexcept
#endif

// Replaces the C library's rand for the whole test executable; without a script it is a fixed
// xorshift sequence, so every deal in every test is reproducible.
extern "C" int rand(void) RAND_NOEXCEPT {
  if (tScript != nullptr) {
    ++tCalls;
    return tNext < tScript->size() ? (*tScript)[tNext++] : 0;
  }
  tFallback ^= tFallback << 13;
  tFallback ^= tFallback >> 17;
  tFallback ^= tFallback << 5;
  return static_cast<int>(tFallback >> 1);
}

namespace {

class DealTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
};

void ExpectFreshBoard() {
  for (int i = 0; i < kCells; ++i) {
    EXPECT_GE(PAN[i], 1) << "cell " << i;
    EXPECT_LE(PAN[i], 5) << "cell " << i;
    EXPECT_EQ(checkPan[i], 0) << "cell " << i;
  }
  EXPECT_EQ(_gu, 70);
}

TEST_F(DealTest, FreshBoardReplacesAPlayedOne) {
  SetBoard({"..........", "..........", "..........", "...11.....", "...21.....", "..332.....",
            ".1234....."});
  Check(3, 3, 1);
  ASSERT_EQ(_check, 1);
  _gameOver = 1;
  for (int deal = 0; deal < 20; ++deal) {
    Start(0);
    ExpectFreshBoard();
    EXPECT_EQ(_check, 0);
    EXPECT_EQ(_gameOver, 0);
  }
}

TEST_F(DealTest, CursorReturnsToCentreWhileTickPositionStays) {
  mx = 0;
  my = 6;
  ox = 9;
  oy = 1;
  Start(0);
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(my, 3);
  EXPECT_EQ(ox, 9);
  EXPECT_EQ(oy, 1);
}

TEST_F(DealTest, ScoreKeptOnlyForTheNextBoardOfAGame) {
  struct Case {
    std::uint8_t newGame;
    std::uint32_t expected;
  };
  for (const Case& c : {Case{0, 123456u}, Case{1, 0u}, Case{255, 0u}}) {
    score = 123456u;
    Start(c.newGame);
    EXPECT_EQ(score, c.expected) << "newGame " << int{c.newGame};
  }
}

TEST_F(DealTest, LeavesCountersAndModeFlagsAlone) {
  sum = 17;
  _jogak = 23;
  GAME = 0;
  isMenu = 1;
  Start(0);
  EXPECT_EQ(sum, 17);
  EXPECT_EQ(_jogak, 23);
  EXPECT_EQ(GAME, 0);
  EXPECT_EQ(isMenu, 1);
  GAME = 1;
  isMenu = 0;
}

TEST_F(DealTest, RedrawRemovesSelectionTiles) {
  const std::uint16_t crimson = Rgb(157, 0, 56);
  SetBoard({"1111111111", "2222222222", "3333333333", "4444444444", "5555555555", "1111111111",
            "2222222222"});
  ASSERT_EQ(Check(0, 0, 1), 10);
  ASSERT_EQ(ScreenPixel(1, 17), crimson);  // the tile is there before the deal
  Start(0);
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 10; ++c) {
      const std::uint16_t background =
          (c + r) % 2 == 0 ? Rgb(133, 196, 222) : Rgb(142, 189, 159);
      EXPECT_EQ(ScreenPixel(32 * c + 1, 32 * r + 17), background) << "cell " << c << "," << r;
    }
  }
}

TEST_F(DealTest, GeneratorStuckAtZeroDrawsTwicePerCellAndDealsColourOne) {
  const std::vector<std::int32_t> nothing;
  std::size_t calls = 0;
  {
    ScriptedRand zero(nothing);
    Start(0);
    calls = zero.Calls();
  }
  EXPECT_EQ(calls, 140u);
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(PAN[i], 1) << "cell " << i;
  }
  EXPECT_EQ(_gu, 70);
}

// Each cell consumes one count draw, then that many colour draws, and keeps the last colour;
// cells are dealt column by column. The counts vary per cell and the colours before the last one
// are decoys, so drawing in another order, keeping another draw or walking rows first all fail.
TEST_F(DealTest, ScriptedGeneratorDealsExactBoard) {
  const std::vector<std::string> expected = {"1531211531", "2253332523", "4314545425",
                                             "3315254154", "5241531243", "4125314422",
                                             "2522132451"};
  std::vector<std::int32_t> script;
  for (int c = 0; c < 10; ++c) {
    for (int r = 0; r < 7; ++r) {
      const int k = 7 * c + r;
      const int count = (5 * k + 3) % 7 + 1;
      const int colour = expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] - '0';
      const int decoy = colour % 5 + 1;
      script.push_back(7 * (k % 11) + count - 1);
      for (int i = 1; i < count; ++i) {
        script.push_back(5 * (k % 13 + i) + decoy - 1);
      }
      script.push_back(5 * (k % 3) + colour - 1);
    }
  }
  std::size_t calls = 0;
  {
    ScriptedRand scripted(script);
    Start(0);
    calls = scripted.Calls();
  }
  EXPECT_EQ(calls, script.size());
  EXPECT_EQ(BoardRows(), expected);
  EXPECT_EQ(_gu, 70);
}

}  // namespace
