// Stroke geometry for the lettering: centre lines made of straight segments, a pen that
// draws them, and the distance from a point to the nearest one, which the art turns into
// ink by thresholding.
#ifndef ASSETGEN_STROKES_H
#define ASSETGEN_STROKES_H

#include <vector>

namespace assetgen {

struct Seg {
  double ax, ay, bx, by;
};

// Distance from (px, py) to the nearest of segs.
double strokeDistance(const std::vector<Seg>& segs, double px, double py);

// Builds centre lines in glyph units: y points up, angles in degrees counter-clockwise.
class Pen {
 public:
  explicit Pen(std::vector<Seg>& out) : out_(out) {}
  Pen& move(double x, double y);
  Pen& line(double x, double y);
  // Elliptical arc; joins from the current point if the pen is down.
  Pen& arc(double cx, double cy, double rx, double ry, double a0, double a1);
  Pen& dot(double x, double y);
  Pen& lift();

 private:
  std::vector<Seg>& out_;
  double x_ = 0, y_ = 0;
  bool down_ = false;
};

struct Glyph {
  double advance = 0;
  std::vector<Seg> segs;
};

// Maps glyph units to pixels: x' = ox + sx * (x + slant * y), y' = oy - sy * y.
std::vector<Seg> place(const std::vector<Seg>& segs, double ox, double oy, double sx, double sy,
                       double slant = 0);

}  // namespace assetgen

#endif
