// Colour arithmetic for the drawing code.
#include "canvas.h"

#include <cmath>

namespace assetgen {

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double smoothstep(double e0, double e1, double x) {
  // The edges must differ, since their distance is the divisor; x beyond either edge gives exactly
  // 0 or 1.
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

std::uint8_t toByte(double v) {
  const double c = v < 0 ? 0 : (v > 255 ? 255 : v);
  // Clamping comes first, so the largest value floored is 255.5, which still fits a byte.
  return static_cast<std::uint8_t>(std::floor(c + 0.5));
}

}  // namespace assetgen
