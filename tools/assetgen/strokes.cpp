// Segment distances, the pen, and placing glyph outlines on a sheet.
#include "strokes.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace assetgen {
namespace {

double segDistance(const Seg& s, double px, double py) {
  const double dx = s.bx - s.ax, dy = s.by - s.ay;
  const double len2 = dx * dx + dy * dy;
  double t = 0;
  if (len2 > 0) t = clamp01(((px - s.ax) * dx + (py - s.ay) * dy) / len2);
  const double ex = px - (s.ax + t * dx), ey = py - (s.ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

double strokeDistance(const std::vector<Seg>& segs, double px, double py) {
  double best = 1e9;
  for (const Seg& s : segs) best = std::min(best, segDistance(s, px, py));
  return best;
}

Pen& Pen::move(double x, double y) {
  x_ = x;
  y_ = y;
  down_ = true;
  return *this;
}

Pen& Pen::line(double x, double y) {
  out_.push_back({x_, y_, x, y});
  x_ = x;
  y_ = y;
  return *this;
}

Pen& Pen::arc(double cx, double cy, double rx, double ry, double a0, double a1) {
  const int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) / 10.0));
  for (int i = 0; i <= steps; ++i) {
    const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
    const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
    if (i == 0 && !down_) move(x, y);
    else line(x, y);
  }
  return *this;
}

Pen& Pen::dot(double x, double y) {
  out_.push_back({x, y, x, y});
  down_ = false;
  return *this;
}

Pen& Pen::lift() {
  down_ = false;
  return *this;
}

std::vector<Seg> place(const std::vector<Seg>& segs, double ox, double oy, double sx, double sy,
                       double slant) {
  std::vector<Seg> out;
  out.reserve(segs.size());
  for (const Seg& s : segs)
    out.push_back({ox + sx * (s.ax + slant * s.ay), oy - sy * s.ay, ox + sx * (s.bx + slant * s.by),
                   oy - sy * s.by});
  return out;
}

}  // namespace assetgen
