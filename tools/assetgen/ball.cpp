// The balls' shading: lit from the upper left, with a dark rim, bounce light, gloss and a
// small mark of its own in each colour.
#include "ball.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

enum class Mark { Dot, Ring, Bar, Triangle, Star };

struct BallStyle {
  Rgb outline, shadow, base, light, markTint;
  Mark mark;
};

// Ordered by colour index 1..5. Their lightness steps apart (purple darkest, yellow
// lightest) so that red-green colour-blind players still see five kinds.
const BallStyle kBalls[5] = {
    // red
    {{58, 4, 10}, {106, 12, 20}, {202, 32, 36}, {255, 124, 106}, {112, 6, 18}, Mark::Dot},
    // yellow
    {{132, 92, 0}, {230, 182, 16}, {255, 234, 72}, {255, 255, 206}, {206, 142, 0}, Mark::Ring},
    // blue
    {{8, 42, 108}, {30, 94, 188}, {70, 162, 244}, {184, 230, 255}, {22, 82, 176}, Mark::Bar},
    // green, leaning a little to blue so it stays apart from yellow for everyone
    {{10, 84, 38}, {40, 160, 78}, {98, 224, 128}, {210, 255, 206}, {30, 136, 62}, Mark::Triangle},
    // purple
    {{20, 2, 36}, {38, 6, 64}, {86, 24, 126}, {172, 106, 214}, {182, 136, 224}, Mark::Star},
};

// Is (u, v) inside the mark? Units: ball radius 1, centre 0, v pointing down.
bool inMark(Mark m, double u, double v) {
  const double mx = u, my = v - 0.10;  // a little below the middle, clear of the highlight
  const double r = std::sqrt(mx * mx + my * my);
  switch (m) {
    case Mark::Dot:
      return r < 0.19;
    case Mark::Ring:
      return r > 0.15 && r < 0.29;
    case Mark::Bar:
      return std::fabs(mx) < 0.30 && std::fabs(my) < 0.085;
    case Mark::Triangle: {  // pointing up, centroid at the mark centre
      const double h = 0.30;
      for (int k = 0; k < 3; ++k) {
        const double a = (90.0 + 120.0 * k) * kPi / 180.0;
        // outward normal of side k is the direction opposite vertex k
        if (-(mx * std::cos(a) - my * std::sin(a)) > h * 0.5) return false;
      }
      return true;
    }
    case Mark::Star: {
      if (r < 1e-9) return true;
      double ang = std::atan2(-my, mx) - kPi / 2;  // a point straight up
      const double sector = 2 * kPi / 5;
      ang = std::fmod(std::fmod(ang, sector) + sector, sector);
      const double t = std::fabs(ang - sector / 2) / (sector / 2);  // 1 at a point, 0 between
      const double edge = 0.15 + (0.34 - 0.15) * t * t;
      return r < edge;
    }
  }
  return false;
}

constexpr double kBodyRadius = 12.9;  // inside the dark rim

}  // namespace

Rgb ballSample(int colour, double x, double y) {
  const BallStyle& st = kBalls[colour - 1];
  const double u = (x - kBallCentre) / kBodyRadius, v = (y - kBallCentre) / kBodyRadius;
  const double d2 = u * u + v * v;
  if (d2 >= 1.0) return st.outline;
  const double nz = std::sqrt(1.0 - d2);
  // light from the upper left, slightly in front
  const double lx = -0.48, ly = -0.62, lz = 0.62;
  const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  const double diffuse = std::max(0.0, (u * lx + v * ly + nz * lz) / ln);
  Rgb c = diffuse < 0.55 ? mix(st.shadow, st.base, diffuse / 0.55)
                         : mix(st.base, st.light, (diffuse - 0.55) / 0.45 * 0.55);
  // bounce light along the lower right rim keeps the shadow side round, not flat
  const double bounce = std::max(0.0, (u * 0.55 + v * 0.62 + nz * 0.1)) * (1 - nz);
  c = mix(c, st.base, clamp01(bounce * 0.9));
  // edge darkening towards the rim colour
  c = mix(c, st.outline, smoothstep(0.55, 1.0, 1 - nz) * 0.55);
  if (inMark(st.mark, u * kBodyRadius / kBallRadius, v * kBodyRadius / kBallRadius))
    c = mix(c, st.markTint, 0.5);
  // gloss: a broad soft sheen and a small sharp window highlight
  const double hx = lx / ln, hy = ly / ln, hz = lz / ln + 1.0;
  const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
  const double sheen = std::pow(std::max(0.0, (u * hx + v * hy + nz * hz) / hn), 24.0);
  c = mix(c, Rgb{255, 255, 255}, clamp01(sheen * 0.55));
  const double px = u + 0.36, py = v + 0.44;
  const double tilt = -0.7;  // long axis rising to the right, along the ball's curve
  const double ex = (px * std::cos(tilt) + py * std::sin(tilt)) / 0.24;
  const double ey = (-px * std::sin(tilt) + py * std::cos(tilt)) / 0.14;
  const double spot = 1.0 - smoothstep(0.7, 1.0, ex * ex + ey * ey);
  c = mix(c, Rgb{255, 255, 250}, spot * 0.9);
  return c;
}

}  // namespace assetgen
