// The three hands the sheets are lettered in, as stroke centre lines (no font is read): the
// menu's rounded lower case, the score digits and the credit badge's capitals.
#ifndef ASSETGEN_LETTERING_H
#define ASSETGEN_LETTERING_H

#include <string>
#include <vector>

#include "canvas.h"
#include "strokes.h"

namespace assetgen {

// A menu letter (the menu's own, and the rest of the game's name for the cover). Units:
// baseline 0, x-height 5, cap height 7; unknown letters are a space.
Glyph menuGlyph(char c);

// The menu's ink at distance d from a letter's centre line, within its outline: inside the core,
// yellow at the letters' top (t = 0) to red at their baseline (t = 1); beyond it, the brown
// outline.
Rgb menuInk(double d, double core, double t);

// Lays out a menu string from (ox, baseline) in pixels; reports the width in units.
std::vector<Seg> layoutMenu(const std::string& text, double ox, double baseline, double scale,
                            double spacing, double* widthUnits);

// Score digits in units: kDigitW wide, kDigitH tall (y up), upright before slanting. Bars
// sit on whole units, which land on pixel centres, so they come out as crisp single rows.
constexpr double kDigitW = 4.4, kDigitH = 10.0;
Glyph digitGlyph(int d);

// Capitals for the credit badge, in pixels before widening: cap height 6.
Glyph badgeGlyph(char c);

}  // namespace assetgen

#endif
