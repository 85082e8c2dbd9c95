// The icon is a pile of three bubbles, shaded exactly like the bubble sheet's, drawn at the
// icon's scale. Unlike the sheets it has a real alpha channel, so its edges are anti-aliased
// in alpha against whatever the desktop puts behind it.
#include "icons.h"

#include <cmath>

#include "ball.h"
#include "canvas.h"

namespace assetgen {
namespace {

struct IconBall {
  int colour;     // 1..5, as in the bubble sheet
  double cx, cy;  // centre, in fractions of the icon's size
};

// Radius in fractions of the icon's size: the two lower balls span the icon but for a margin
// of a pixel at 32; the top one rests in the hollow between them, its rim just under theirs.
constexpr double kRadius = 0.2345;
constexpr double kOverlap = 0.96;  // centre distance in diameters: they press together a little
constexpr double kSpread = kRadius * kOverlap;
const double kRise = kSpread * 2 * std::sqrt(0.75);
const double kLow = 0.5 + kRise / 2;  // centres the pile

// Drawn in order, so later balls lie in front.
const IconBall kPile[3] = {
    {1, 0.5, kLow - kRise},    // red on top
    {3, 0.5 - kSpread, kLow},  // blue below left
    {2, 0.5 + kSpread, kLow},  // yellow below right
};

constexpr int kSamples = 12;  // per pixel and axis: 144 levels of coverage

}  // namespace

RgbaImage drawIcon(int size) {
  RgbaImage img{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 0)};
  const double r = kRadius * size;
  const double toSheet = kBallRadius / r;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      int hits = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const double sx = x + (i + 0.5) / kSamples, sy = y + (j + 0.5) / kSamples;
          const IconBall* front = nullptr;
          double fdx = 0, fdy = 0;
          for (const IconBall& b : kPile) {
            const double dx = sx - b.cx * size, dy = sy - b.cy * size;
            if (dx * dx + dy * dy < r * r) {
              front = &b;
              fdx = dx;
              fdy = dy;
            }
          }
          if (!front) continue;
          sum = sum + ballSample(front->colour, kBallCentre + fdx * toSheet, kBallCentre + fdy * toSheet);
          ++hits;
        }
      if (hits == 0) continue;
      const Rgb c = sum * (1.0 / hits);
      std::uint8_t* p = &img.px[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      p[3] = toByte(255.0 * hits / (kSamples * kSamples));
    }
  return img;
}

Image drawWindowIcon() {
  const RgbaImage icon = drawIcon(32);
  Image img(icon.w, icon.h);
  for (int y = 0; y < icon.h; ++y)
    for (int x = 0; x < icon.w; ++x) {
      const std::uint8_t* p = &icon.px[static_cast<std::size_t>((y * icon.w + x) * 4)];
      // A window icon's mask has one bit a pixel: an edge pixel at least half covered counts.
      if (p[3] >= 128) img.set(x, y, Rgb{double(p[0]), double(p[1]), double(p[2])});
    }
  return img;
}

}  // namespace assetgen
