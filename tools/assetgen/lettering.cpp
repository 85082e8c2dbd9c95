// The letter shapes: each glyph is a few pen strokes in its hand's own units.
#include "lettering.h"

namespace assetgen {

Glyph menuGlyph(char c) {
  Glyph g;
  Pen p(g.segs);
  switch (c) {
    case 'N':
      p.move(0, 0).line(0, 7).line(4.6, 0).line(4.6, 7);
      g.advance = 4.6;
      break;
    case 'O':
      p.arc(2.9, 3.5, 2.9, 3.5, 0, 360);
      g.advance = 5.8;
      break;
    case 'Q':
      p.arc(2.9, 3.5, 2.9, 3.5, 0, 360).lift();
      p.move(3.3, 1.3).line(5.6, -1.1);
      g.advance = 5.9;
      break;
    case 'a':
      p.arc(2.1, 2.5, 2.1, 2.5, 0, 360).lift();
      p.move(4.2, 5).line(4.2, 0);
      g.advance = 4.2;
      break;
    case 'b':
      p.move(0, 7).line(0, 0).lift();
      p.arc(2.1, 2.5, 2.1, 2.5, 0, 360);
      g.advance = 4.2;
      break;
    case 'd':
      p.arc(2.1, 2.5, 2.1, 2.5, 0, 360).lift();
      p.move(4.2, 7).line(4.2, 0);
      g.advance = 4.2;
      break;
    case 'e':
      p.move(0.1, 2.6).line(4.2, 2.6).arc(2.15, 2.5, 2.05, 2.5, 3, 318);
      g.advance = 4.2;
      break;
    case 'g':
      p.arc(2.1, 2.6, 2.1, 2.4, 0, 360).lift();
      p.move(4.2, 5).line(4.2, -0.7).arc(2.2, -0.7, 2.0, 1.7, 0, -165);
      g.advance = 4.2;
      break;
    case 'i':
      p.move(0, 0).line(0, 5).lift();
      p.dot(0, 6.9);
      g.advance = 0;
      break;
    case 'l':
      p.move(0, 7).line(0, 0);
      g.advance = 0;
      break;
    case 'm':
      p.move(0, 0).line(0, 5).lift();
      p.move(0, 3.4).arc(1.3, 3.4, 1.3, 1.6, 180, 0).line(2.6, 0).lift();
      p.move(2.6, 3.4).arc(3.9, 3.4, 1.3, 1.6, 180, 0).line(5.2, 0);
      g.advance = 5.2;
      break;
    case 'n':
      p.move(0, 0).line(0, 5).lift();
      p.move(0, 3.1).arc(2.1, 3.1, 2.1, 1.9, 180, 0).line(4.2, 0);
      g.advance = 4.2;
      break;
    case 'o':
      p.arc(2.2, 2.5, 2.2, 2.5, 0, 360);
      g.advance = 4.4;
      break;
    case 'p':
      p.move(0, 5).line(0, -2.6).lift();
      p.arc(2.1, 2.5, 2.1, 2.5, 0, 360);
      g.advance = 4.2;
      break;
    case 'r':
      p.move(0, 0).line(0, 5).lift();
      p.move(0, 3.1).arc(2.3, 3.1, 2.3, 1.9, 180, 60);
      g.advance = 3.0;
      break;
    case 't':
      p.move(1.0, 6.6).line(1.0, 1.2).arc(2.3, 1.2, 1.3, 1.2, 180, 270).line(2.7, 0).lift();
      p.move(0, 5).line(2.6, 5);
      g.advance = 2.7;
      break;
    case 'u':
      p.move(0, 5).line(0, 1.9).arc(2.1, 1.9, 2.1, 1.9, 180, 360).lift();
      p.move(4.2, 5).line(4.2, 0);
      g.advance = 4.2;
      break;
    case 'w':
      p.move(0, 5).line(1.35, 0).line(2.7, 3.9).line(4.05, 0).line(5.4, 5);
      g.advance = 5.4;
      break;
    default:  // space
      g.advance = 0.6;
      break;
  }
  return g;
}

Rgb menuInk(double d, double core, double t) {
  if (d > core) return Rgb{58, 26, 8};
  const Rgb yellow{255, 236, 72}, orange{255, 150, 30}, red{214, 36, 18};
  return t < 0.5 ? mix(yellow, orange, t / 0.5) : mix(orange, red, clamp01((t - 0.5) / 0.5));
}

std::vector<Seg> layoutMenu(const std::string& text, double ox, double baseline, double scale,
                            double spacing, double* widthUnits) {
  std::vector<Seg> out;
  double pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph g = menuGlyph(text[i]);
    const auto placed = place(g.segs, ox + pen * scale, baseline, scale, scale);
    out.insert(out.end(), placed.begin(), placed.end());
    pen += g.advance + (i + 1 < text.size() ? spacing : 0);
  }
  if (widthUnits) *widthUnits = pen;
  return out;
}

Glyph digitGlyph(int d) {
  constexpr double W = kDigitW, H = kDigitH, RX = 2.0, RY = 2.4;
  Glyph g;
  g.advance = W;
  Pen p(g.segs);
  switch (d) {
    case 0:
      p.arc(W - RX, H - RY, RX, RY, 0, 90).arc(RX, H - RY, RX, RY, 90, 180)
          .arc(RX, RY, RX, RY, 180, 270).arc(W - RX, RY, RX, RY, 270, 360).line(W, H - RY);
      break;
    case 1:
      p.move(0.5, H - 2.0).line(2.7, H).line(2.7, 0);
      break;
    case 2:
      p.move(0, H - 2.4).arc(W / 2, H - 2.4, W / 2, 2.4, 180, 0)
          .arc(W / 2, H - 2.4, W / 2, 2.4, 0, -45).line(0, 0).line(W, 0);
      break;
    case 3:
      p.move(0.2, H).line(W, H).line(1.8, 5.0).line(W / 2 - 0.1, 5.0)
          .arc(W / 2 - 0.1, 2.5, W / 2 + 0.1, 2.5, 90, -150);
      break;
    case 4:
      p.move(3.4, 0).line(3.4, H).line(0, 3.0).line(W, 3.0);
      break;
    case 5:
      p.move(W, H).line(0.4, H).line(0.2, 5.4).arc(W / 2 - 0.1, 3.0, W / 2 + 0.1, 3.0, 140, -150);
      break;
    case 6:
      p.move(W - 0.2, H).arc(W, H - 4.4, W, 4.4, 90, 180).line(0, 3.0).lift();
      p.arc(W / 2, 3.0, W / 2, 3.0, 0, 360);
      break;
    case 7:
      p.move(0, H).line(W, H).line(1.2, 0);
      break;
    case 8:
      p.arc(W / 2, 7.5, W / 2 - 0.3, 2.5, 0, 360).lift();
      p.arc(W / 2, 2.5, W / 2, 2.5, 0, 360);
      break;
    case 9:
      p.move(W, H - 3.0).line(W, 4.4).arc(0, 4.4, W, 4.4, 0, -90).lift();
      p.arc(W / 2, H - 3.0, W / 2, 3.0, 0, 360);
      break;
    default:
      break;
  }
  return g;
}

Glyph badgeGlyph(char c) {
  Glyph g;
  Pen p(g.segs);
  switch (c) {
    case 'B':
      p.move(0, 0).line(0, 6).line(1.9, 6).arc(1.9, 4.6, 1.4, 1.4, 90, -90).line(0, 3.2).lift();
      p.move(0, 3.2).line(2.1, 3.2).arc(2.1, 1.6, 1.6, 1.6, 90, -90).line(0, 0);
      g.advance = 3.7;
      break;
    case 'G':
      p.arc(2.1, 3.0, 2.1, 3.0, 40, 360).line(4.2, 2.6).lift();
      p.move(2.4, 2.6).line(4.2, 2.6);
      g.advance = 4.2;
      break;
    case 'R':
      p.move(0, 0).line(0, 6).line(2.0, 6).arc(2.0, 4.5, 1.5, 1.5, 90, -90).line(0, 3.0).lift();
      p.move(1.9, 3.0).line(3.6, 0);
      g.advance = 3.6;
      break;
    case 'I':
      p.move(0, 0).line(0, 6);
      g.advance = 0;
      break;
    case 'D':
      p.move(0, 0).line(0, 6).line(1.4, 6).arc(1.4, 3.0, 2.6, 3.0, 90, -90).line(0, 0);
      g.advance = 4.0;
      break;
    default:
      g.advance = 2;
      break;
  }
  return g;
}

}  // namespace assetgen
