// The cover: the 320 x 240 screen composed from the sheets as the game composes it (top bar,
// badge, score, cells with their backgrounds, selection tiles, bubbles and the cursor frame),
// doubled pixel for pixel, and a band in the top bar's colours carrying the name.
#include "cover.h"

#include <string>
#include <vector>

#include "lettering.h"
#include "sheets.h"

namespace assetgen {
namespace {

constexpr int kW = 320, kH = 240, kScale = 2;

// A game a few pops in: colours 1..5 by row, 0 for the cells already emptied; the group of 3s
// around the cursor is selected.
const char* const kBoard[7] = {
    "0041352243", "3441552341", "5122311351", "1524432552",
    "4534132212", "2333155413", "2231145443",
};
const int kCursorC = 2, kCursorR = 5;
const char* const kScore = "0000042";

struct Screen {
  std::vector<Rgb> px = std::vector<Rgb>(kW * kH);
  // Blits a w x h piece of a sheet to (dx, dy), leaving its keyed pixels out.
  void put(const Image& sheet, int sx, int sy, int dx, int dy, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!sheet.isKeyed(sx + x, sy + y)) px[(dy + y) * kW + dx + x] = sheet.at(sx + x, sy + y);
  }
};

// The cursor's group: the cells of its colour joined to it by edges.
bool selected(int c, int r) {
  const char want = kBoard[kCursorR][kCursorC];
  std::vector<int> seen(70, 0), todo{kCursorR * 10 + kCursorC};
  seen[todo[0]] = 1;
  while (!todo.empty()) {
    const int cell = todo.back();
    todo.pop_back();
    const int cc = cell % 10, rr = cell / 10;
    const int next[4][2] = {{cc - 1, rr}, {cc + 1, rr}, {cc, rr - 1}, {cc, rr + 1}};
    for (const auto& n : next)
      if (n[0] >= 0 && n[0] < 10 && n[1] >= 0 && n[1] < 7 && !seen[n[1] * 10 + n[0]] &&
          kBoard[n[1]][n[0]] == want) {
        seen[n[1] * 10 + n[0]] = 1;
        todo.push_back(n[1] * 10 + n[0]);
      }
  }
  return seen[r * 10 + c] != 0;
}

Screen drawScreen() {
  const Image tiles = drawTiles(), bubbles = drawBubbles(), badge = drawBadge(), digits = drawDigits();
  Screen s;
  s.put(tiles, 128, 0, 0, 0, 3, 16);
  for (int x = 3; x < kW; ++x)
    if (x < 316 || x > 318) s.put(tiles, 131, 0, x, 0, 1, 16);
  s.put(tiles, 132, 0, 316, 0, 3, 16);
  s.put(badge, 0, 0, 6, 2, 50, 10);
  for (int i = 0; i < 7; ++i) s.put(digits, 10 * (kScore[i] - '0'), 0, 246 + 10 * i, 1, 10, 13);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 10; ++c) {
      const int x = 32 * c, y = 32 * r + 16, colour = kBoard[r][c] - '0';
      s.put(tiles, 32 * ((c + r) % 2), 0, x, y, 32, 32);
      if (colour != 0) {
        if (selected(c, r)) s.put(tiles, 96, 0, x, y, 32, 32);
        s.put(bubbles, 32 * (colour - 1), 0, x, y, 32, 32);
      }
      if (c == kCursorC && r == kCursorR) s.put(tiles, 64, 0, x, y, 32, 32);
    }
  return s;
}

// The band across the board's middle rows, in cover pixels: the top bar's fill, lit along its
// top edge and shaded along its bottom one as the bar is.
constexpr int kBandTop = 176, kBandBottom = 272;

Rgb bandAt(int y) {
  const Rgb fill{133, 95, 168};
  const Rgb lit[3] = {{206, 184, 228}, {172, 140, 204}, {148, 110, 184}};
  const Rgb shade[3] = {{108, 74, 140}, {84, 56, 112}, {56, 36, 78}};
  const int fromTop = (y - kBandTop) / kScale, fromBottom = (kBandBottom - 1 - y) / kScale;
  if (fromTop < 3) return lit[fromTop];
  if (fromBottom < 3) return shade[2 - fromBottom];
  return fill;
}

}  // namespace

RgbaImage drawCover() {
  const int w = kW * kScale, h = kH * kScale;
  RgbaImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
  const Screen s = drawScreen();

  // The name in the menu's letters, centred in the band, yellow to red in a brown outline.
  constexpr double kLetter = 7.0, kSpacing = 2.2, kCore = 3.6, kOutline = 3.4;
  const std::string name = "bubblegrid";
  double units = 0;
  layoutMenu(name, 0, 0, kLetter, kSpacing, &units);
  const double baseline = 239.0, top = baseline - 7.0 * kLetter, bottom = baseline;
  const auto segs = layoutMenu(name, w / 2.0 - units * kLetter / 2.0, baseline, kLetter, kSpacing, nullptr);

  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = s.px[(y / kScale) * kW + x / kScale];
      if (y >= kBandTop && y < kBandBottom) {
        const Rgb under = bandAt(y);
        c = supersample(x, y, 4, [&](double sx, double sy) {
          const double d = strokeDistance(segs, sx, sy);
          if (d <= kCore + kOutline) return menuInk(d, kCore, clamp01((sy - top) / (bottom - top)));
          return under;
        });
      }
      std::uint8_t* p = &img.px[static_cast<std::size_t>((y * w + x) * 4)];
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
    }
  return img;
}

}  // namespace assetgen
