// The bubble sheet: one ball of each colour, left to right in colour order.
#include "ball.h"
#include "sheets.h"

namespace assetgen {

Image drawBubbles() {
  Image img(160, 32);
  for (int k = 0; k < 5; ++k) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const double dx = x + 0.5 - kBallCentre, dy = y + 0.5 - kBallCentre;
        if (dx * dx + dy * dy >= kBallRadius * kBallRadius) continue;  // stays key
        img.set(32 * k + x, y,
                supersample(x, y, 8, [&](double sx, double sy) { return ballSample(k + 1, sx, sy); }));
      }
  }
  return img;
}

}  // namespace assetgen
