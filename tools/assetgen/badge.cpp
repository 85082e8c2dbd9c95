// The credit badge: a little red bubble and "BGRID" in white on a black plate with rounded
// corners, which the key cuts off.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lettering.h"
#include "sheets.h"

namespace assetgen {

Image drawBadge() {
  Image img(50, 10);
  auto inPlate = [](double x, double y) {  // rounded rectangle covering the badge
    const double r = 3.0;
    const double cx = std::clamp(x, r, 50.0 - r), cy = std::clamp(y, r, 10.0 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
  std::vector<Seg> text;
  // letters a little wider than drawn; each starts on a pixel centre so stems stay sharp
  constexpr double kWide = 1.3;
  double pen = 14.5;
  for (char c : std::string("BGRID")) {
    const Glyph g = badgeGlyph(c);
    const auto placed = place(g.segs, pen, 8.5, kWide, 1.0);
    text.insert(text.end(), placed.begin(), placed.end());
    pen = std::floor(pen + g.advance * kWide + 2.6) + 0.5;
  }
  const Rgb black{0, 0, 0};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 50; ++x) {
      if (coverage(x, y, 8, inPlate) < 0.5) continue;
      img.set(x, y, supersample(x, y, 8, [&](double sx, double sy) {
        // the mark: a little red bubble with a glint
        const double mx = sx - 7.0, my = sy - 5.0;
        const double mr = std::sqrt(mx * mx + my * my);
        if (mr < 3.3) {
          const double gx = mx + 1.1, gy = my + 1.1;
          if (gx * gx + gy * gy < 0.8) return Rgb{255, 220, 210};
          return mix(Rgb{236, 40, 40}, Rgb{140, 10, 20}, clamp01((mx + my + 3) / 6));
        }
        if (strokeDistance(text, sx, sy) <= 0.55) return Rgb{255, 255, 255};
        return black;
      }));
    }
  return img;
}

}  // namespace assetgen
