// What the screen shows: the first board with its top bar, badge and score, and the digits.
#include <gtest/gtest.h>

#include "board/board.h"
#include "harness.h"
#include "view/view.h"

namespace {

class Draw : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override { ResetGame(); }
};

// Whether digit cell i (0 = leftmost of seven at x 246) shows glyph d over what was there before.
bool DigitShown(int i, int d, const std::vector<std::uint16_t>& before) {
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int sx = 246 + 10 * i + x, sy = 1 + y;
      const std::uint16_t want = IsKey(digit, 10 * d + x, y)
                                     ? before[static_cast<std::size_t>(sy * 320 + sx)]
                                     : SheetPixel(digit, 10 * d + x, y);
      if (ScreenPixel(sx, sy) != want) {
        return false;
      }
    }
  }
  return true;
}

TEST_F(Draw, FirstScreenShowsBarBadgeBoardAndZeroScore) {
  // The bar: light cap, fill everywhere but the dark cap, which stays at 316..318.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int sheetX = x < 3 ? 128 + x : (x >= 316 && x <= 318) ? 132 + x - 316 : 131;
      const bool underBadge = x >= 6 && x <= 55 && y >= 2 && y <= 11;
      const bool underScore = x >= 246 && x <= 315 && y >= 1 && y <= 13;
      if (!underBadge && !underScore) {
        ASSERT_EQ(ScreenPixel(x, y), SheetPixel(image, sheetX, y)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(ScreenPixel(200, 5), Rgb(133, 95, 168));
  EXPECT_TRUE(Shows(Kelm, 0, 0, 6, 2, 50, 10));
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(Shows(digit, 0, 0, 246 + 10 * i, 1, 10, 13)) << "digit " << i;
  }
  // Cells: light for an even column + row, dark for odd, each with its bubble.
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 10; ++c) {
      const std::uint16_t fill = (c + r) % 2 == 0 ? Rgb(133, 196, 222) : Rgb(142, 189, 159);
      EXPECT_EQ(ScreenPixel(32 * c + 1, 32 * r + 17), fill) << c << "," << r;
      EXPECT_EQ(ScreenPixel(32 * c, 32 * r + 31), Rgb(125, 125, 125)) << c << "," << r;
      EXPECT_TRUE(Shows(bubble, 32 * (PAN[c + 10 * r] - 1), 0, 32 * c, 32 * r + 16, 32, 32));
    }
  }
}

TEST_F(Draw, DigitsRightAlignedWithLeadingZeros) {
  struct Case {
    std::uint32_t value;
    std::uint8_t count;
    const char* shown;  // the digits expected in cells 7 - count .. 6
  };
  const Case cases[] = {
      {1234, 7, "0001234"}, {12345678, 7, "2345678"}, {0, 7, "0000000"},
      {4294967295u, 7, "4967295"}, {907, 3, "907"}, {5, 1, "5"},
  };
  for (const Case& c : cases) {
    DrawTopBar();
    const std::vector<std::uint16_t> before = ScreenCopy();
    PutDigit(c.value, c.count, static_cast<std::int16_t>(246 + 10 * (7 - c.count)), 1);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_TRUE(DigitShown(7 - c.count + i, c.shown[i] - '0', before))
          << c.value << " cell " << i;
    }
    for (int i = 0; i < 7 - c.count; ++i) {
      for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(ScreenPixel(246 + 10 * i + x, 7), before[7 * 320 + 246 + 10 * i + x]);
      }
    }
  }
}

TEST_F(Draw, NothingForZeroCountAndNothingNewForTheSameScore) {
  DrawTopBar();
  const std::vector<std::uint16_t> bar = ScreenCopy();
  PutDigit(1234, 0, 246, 1);
  EXPECT_EQ(ScreenCopy(), bar);
  PutDigit(987, 7, 246, 1);
  const std::vector<std::uint16_t> once = ScreenCopy();
  PutDigit(987, 7, 246, 1);
  EXPECT_EQ(ScreenCopy(), once);
}

TEST_F(Draw, DigitBackgroundFillsEachCellAndZeroTurnsItOff) {
  DrawTopBar();
  const std::uint16_t blue = _565(0, 0, 255);
  EXPECT_EQ(blue, 0x001F);
  EXPECT_EQ(_565(255, 255, 255), 0xFFFF);
  EXPECT_EQ(_565(133, 95, 168), (133 >> 3) << 11 | (95 >> 2) << 5 | (168 >> 3));
  SetDigitBack(blue);
  PutDigit(8, 1, 246, 1);
  int filled = 0;
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 10; ++x) {
      if (IsKey(digit, 80 + x, y)) {
        EXPECT_EQ(ScreenPixel(246 + x, 1 + y), blue);
        ++filled;
      }
    }
  }
  EXPECT_GT(filled, 0);
  SetDigitBack(0);
  EXPECT_EQ(_dig_back, 0u);
  DrawTopBar();
  const std::vector<std::uint16_t> before = ScreenCopy();
  PutDigit(8, 1, 246, 1);
  EXPECT_TRUE(DigitShown(0, 8, before)) << "glyphs are transparent again";
}

TEST_F(Draw, FillRecFillsOnlyItsRectangle) {
  FillRec(screen, 10, 20, 3, 2, 0x1234);
  EXPECT_EQ(ScreenPixel(10, 20), 0x1234);
  EXPECT_EQ(ScreenPixel(12, 21), 0x1234);
  EXPECT_NE(ScreenPixel(13, 20), 0x1234);
  EXPECT_NE(ScreenPixel(10, 22), 0x1234);
}

TEST_F(Draw, EmptyCellShowsOnlyBackgroundEvenWhenMarked) {
  SetBoard({"1.........", "..........", "..........", "..........",
            "..........", "..........", ".........."});
  checkPan[0] = 1;
  checkPan[1] = 1;
  DrawBubble();
  EXPECT_EQ(ScreenPixel(32 + 1, 17), Rgb(142, 189, 159)) << "empty marked cell";
  EXPECT_EQ(ScreenPixel(1, 17), Rgb(157, 0, 56)) << "marked bubble shows the selection tile";
  EXPECT_EQ(ScreenPixel(0, 17), Rgb(125, 125, 125)) << "the tile's border leaves the frame";
  EXPECT_TRUE(Shows(bubble, 0, 0, 0, 16, 32, 32)) << "the bubble goes over the tile";
  EXPECT_TRUE(Shows(image, 132, 0, 316, 0, 3, 16)) << "the right cap survives the redraw";
}

}  // namespace
