// The tile sheet: the two cell backgrounds, the cursor frame, the selection tile and the three
// pieces of the top bar, side by side along its top edge.
#include <algorithm>

#include "sheets.h"

namespace assetgen {
namespace {

void drawCellBackground(Image& img, int ox, Rgb fill) {
  const Rgb frame{125, 125, 125};
  const Rgb corner = mix(frame, fill, 0.5);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool edgeX = x == 0 || x == 31, edgeY = y == 0 || y == 31;
      img.set(ox + x, y, edgeX && edgeY ? corner : (edgeX || edgeY ? frame : fill));
    }
}

void drawCursor(Image& img, int ox) {
  constexpr int kArm = 10, kThick = 4;
  const Rgb outline{18, 28, 84}, pink{255, 150, 196}, crimson{157, 0, 56};
  auto inBracket = [&](int x, int y) {
    if (x < 0 || y < 0 || x > 31 || y > 31) return false;
    const int cx = std::min(x, 31 - x), cy = std::min(y, 31 - y);  // distance to the nearest edges
    return (cx < kArm && cy < kThick) || (cx < kThick && cy < kArm);
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!inBracket(x, y)) continue;
      bool boundary = x == 0 || y == 0 || x == 31 || y == 31;
      for (int j = -1; j <= 1 && !boundary; ++j)
        for (int i = -1; i <= 1; ++i)
          if (!inBracket(x + i, y + j)) boundary = true;
      const int cx = std::min(x, 31 - x), cy = std::min(y, 31 - y);
      const int depth = std::min(cx < kThick ? cx : 99, cy < kThick ? cy : 99);
      img.set(ox + x, y, boundary ? outline : (depth == 1 ? pink : crimson));
    }
}

void drawSelection(Image& img, int ox) {
  for (int y = 1; y <= 30; ++y)
    for (int x = 1; x <= 30; ++x) img.set(ox + x, y, Rgb{157, 0, 56});
}

// The top bar: a left cap, a one-pixel fill column the game repeats, and a right cap.
void drawBar(Image& img, int ox) {
  const Rgb fill{133, 95, 168};
  const Rgb shade[3] = {{108, 74, 140}, {84, 56, 112}, {56, 36, 78}};  // bottom three rows
  const Rgb left[3] = {{206, 184, 228}, {172, 140, 204}, {148, 110, 184}};
  const Rgb right[3] = {{114, 80, 146}, {90, 62, 118}, {60, 40, 84}};
  for (int y = 0; y < 16; ++y) {
    const double shadeT = y < 13 ? 0.0 : (y - 12) / 3.0;
    for (int i = 0; i < 7; ++i) {
      Rgb c = i < 3 ? left[i] : (i == 3 ? fill : right[i - 4]);
      if (y >= 13) {
        const Rgb s = shade[y - 13];
        c = i == 3 ? s : mix(c, s, 0.35 + 0.5 * shadeT);
      }
      img.set(ox + i, y, c);
    }
  }
}

}  // namespace

Image drawTiles() {
  Image img(135, 32);
  drawCellBackground(img, 0, Rgb{133, 196, 222});
  drawCellBackground(img, 32, Rgb{142, 189, 159});
  drawCursor(img, 64);
  drawSelection(img, 96);
  drawBar(img, 128);
  return img;
}

}  // namespace assetgen
