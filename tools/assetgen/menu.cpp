// The menu sheet: a wooden panel in a bevelled frame with brass studs, lettered with the three
// items; the right half repeats it with a pale glow around each label for the highlight.
#include <algorithm>
#include <cmath>

#include "lettering.h"
#include "noise.h"
#include "sheets.h"

namespace assetgen {
namespace {

constexpr int kPanel = 100;
constexpr int kFrame = 4;

Rgb woodAt(int x, int y) {
  // growth rings running along the board, bent slowly by a knot-free warp, with long
  // streaks and fine fibres on top
  const double warp = 4.0 * valueNoise(x / 41.0, y / 31.0, 11) + 1.0 * valueNoise(x / 13.0, y / 9.0, 12);
  const double ring = std::fmod(y + warp * 2.2 + 200.0, 7.3) / 7.3;
  const double rings = std::pow(1.0 - std::fabs(2.0 * ring - 1.0), 3.0);  // thin dark lines
  const double streak = valueNoise(x / 29.0, y / 1.7, 13);
  const double fibre = valueNoise(x / 5.0, y / 0.7, 14);
  const double t = clamp01(0.78 - 0.55 * rings - 0.25 * streak + 0.22 * fibre);
  const Rgb dark{104, 58, 28}, lightWood{184, 124, 68};
  return mix(dark, lightWood, t);
}

Rgb frameAt(int x, int y) {
  const int dl = x, dr = kPanel - 1 - x, dt = y, db = kPanel - 1 - y;
  const int d = std::min(std::min(dl, dr), std::min(dt, db));
  const Rgb outer{46, 24, 10};
  if (d == 0 || d == kFrame - 1) return outer;
  // bevel lit from the upper left; the two mixed corners split along their diagonal
  bool lit;
  if ((dt == d || dl == d) && db != d && dr != d) lit = true;
  else if ((db == d || dr == d) && dt != d && dl != d) lit = false;
  else lit = x + y < kPanel - 1;
  const Rgb light{214, 162, 100}, darkBevel{104, 60, 26};
  const Rgb base = lit ? light : darkBevel;
  return mix(base, woodAt(x, y), 0.25);
}

// Brass studs in the four corners of the frame.
Rgb studAt(double x, double y, Rgb under) {
  const double c[2] = {2.0, kPanel - 2.0};
  for (double cx : c)
    for (double cy : c) {
      const double dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy < 2.6) return mix(Rgb{120, 84, 20}, Rgb{255, 232, 150}, clamp01(0.5 - (dx + dy) * 0.35));
    }
  return under;
}

}  // namespace

Image drawMenu() {
  Image img(2 * kPanel, kPanel);
  const char* items[3] = {"New game", "Option", "Quit game"};
  constexpr double kScale = 1.5, kSpacing = 2.2;
  constexpr double kCore = 0.95, kOutline = 1.1;

  // the panel itself, supersampled only for the studs
  Image panel(kPanel, kPanel);
  for (int y = 0; y < kPanel; ++y)
    for (int x = 0; x < kPanel; ++x) {
      const bool inFrame = x < kFrame || y < kFrame || x >= kPanel - kFrame || y >= kPanel - kFrame;
      const Rgb base = inFrame ? frameAt(x, y) : woodAt(x, y);
      panel.set(x, y, supersample(x, y, 4, [&](double sx, double sy) { return studAt(sx, sy, base); }));
    }

  for (int half = 0; half < 2; ++half)
    for (int y = 0; y < kPanel; ++y)
      for (int x = 0; x < kPanel; ++x) img.set(half * kPanel + x, y, panel.at(x, y));

  for (int k = 0; k < 3; ++k) {
    const int bandTop = 6 + 30 * k, bandBottom = bandTop + 29;
    double width = 0;
    layoutMenu(items[k], 0, 0, kScale, kSpacing, &width);
    const double ox = 50.0 - width * kScale / 2.0;
    // cap top to descender spans 7 + 2.6 units; centre that in the band
    const double baseline = bandTop + 15.0 + (7.0 - 2.6) * kScale / 2.0;
    const auto segs = layoutMenu(items[k], ox, baseline, kScale, kSpacing, nullptr);
    const double top = baseline - 7.0 * kScale, bottom = baseline;
    for (int half = 0; half < 2; ++half)
      for (int y = bandTop; y <= bandBottom; ++y)
        for (int x = kFrame; x < kPanel - kFrame; ++x) {
          const Rgb under = panel.at(x, y);
          img.set(half * kPanel + x, y, supersample(x, y, 5, [&](double sx, double sy) {
            const double d = strokeDistance(segs, sx, sy);
            if (d <= kCore + kOutline) return menuInk(d, kCore, clamp01((sy - top) / (bottom - top)));
            if (half == 0) return under;
            // highlighted look: a pale glow hugging the outline
            const double g = std::exp(-std::pow((d - kCore - kOutline) / 3.0, 2.0));
            return mix(under, Rgb{255, 246, 206}, 0.94 * g);
          }));
        }
  }
  return img;
}

}  // namespace assetgen
