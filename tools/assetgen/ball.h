// The shaded ball every bubble is drawn from, in the bubble sheet and in the icons alike.
#ifndef ASSETGEN_BALL_H
#define ASSETGEN_BALL_H

#include "canvas.h"

namespace assetgen {

// The ball sits in a 32 x 32 cell: centred there, covering the pixels 2..29.
constexpr double kBallCentre = 16.0;
constexpr double kBallRadius = 14.0;

// Colour of the ball of colour 1..5 (red, yellow, blue, green, purple) at point (x, y) of
// its cell; meaningful within kBallRadius of the centre.
Rgb ballSample(int colour, double x, double y);

}  // namespace assetgen

#endif
