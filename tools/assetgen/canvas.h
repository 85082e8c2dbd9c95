// The drawing surface every image is made on: colours as doubles in 0..255, an image whose
// pixels start out as the transparent key, and the sampling helpers that anti-alias shapes.
#ifndef ASSETGEN_CANVAS_H
#define ASSETGEN_CANVAS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b);
Rgb operator*(Rgb a, double k);
Rgb mix(Rgb a, Rgb b, double t);  // a at t = 0, b at t = 1

double clamp01(double v);
double smoothstep(double e0, double e1, double x);

// 0..255 rounded to the nearest byte, clamped.
std::uint8_t toByte(double v);

// A sheet for a BMP: every pixel is either a colour or the transparent key.
struct Image {
  int w, h;
  std::vector<Rgb> px;
  std::vector<std::uint8_t> keyed;  // 1: written as the transparent key colour

  Image(int width, int height)
      : w(width), h(height), px(static_cast<std::size_t>(width * height)),
        keyed(static_cast<std::size_t>(width * height), 1) {}

  void set(int x, int y, Rgb c) {
    px[static_cast<std::size_t>(y * w + x)] = c;
    keyed[static_cast<std::size_t>(y * w + x)] = 0;
  }
  Rgb at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  bool isKeyed(int x, int y) const { return keyed[static_cast<std::size_t>(y * w + x)] != 0; }
};

// Averages fn over an n x n grid of sample points inside pixel (x, y).
template <class F>
Rgb supersample(int x, int y, int n, F fn) {
  Rgb sum;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) sum = sum + fn(x + (i + 0.5) / n, y + (j + 0.5) / n);
  return sum * (1.0 / (n * n));
}

// Fraction of an n x n sample grid inside pixel (x, y) for which inside() holds.
template <class F>
double coverage(int x, int y, int n, F inside) {
  int hits = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (inside(x + (i + 0.5) / n, y + (j + 0.5) / n)) ++hits;
  return static_cast<double>(hits) / (n * n);
}

}  // namespace assetgen

#endif
