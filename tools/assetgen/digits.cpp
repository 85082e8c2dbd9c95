// The score digits: slanted black strokes inside a closed white outline, shaded grey towards
// the lower right, on the key.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lettering.h"
#include "sheets.h"

namespace assetgen {

Image drawDigits() {
  constexpr double kCore = 0.75;     // half width of the black stroke
  constexpr double kOutline = 1.0;   // white band around it
  constexpr double kSlant = 0.2;
  constexpr double kBase = 11.5;     // bottom centre line on the centre of pixel row 11
  constexpr int kN = 8;
  Image img(100, 13);
  for (int d = 0; d < 10; ++d) {
    const Glyph g = digitGlyph(d);
    const double ox = 10.0 * d + 5.0 - (kDigitW + kSlant * kDigitH) / 2.0;
    const auto segs = place(g.segs, ox, kBase, 1.0, 1.0, kSlant);
    const int x0 = 10 * d;
    std::vector<double> ink(130, 0.0);
    std::vector<Rgb> band(130);
    std::vector<std::uint8_t> opaque(130, 0);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 10; ++x) {
        int inOutline = 0, inCore = 0;
        Rgb sum;
        for (int j = 0; j < kN; ++j)
          for (int i = 0; i < kN; ++i) {
            const double sx = x0 + x + (i + 0.5) / kN, sy = y + (j + 0.5) / kN;
            const double dd = strokeDistance(segs, sx, sy);
            inOutline += dd <= kCore + kOutline;
            inCore += dd <= kCore;
            // the band is white above, greyer low down and where it lies below-right of
            // the stroke, as if lit from the upper left
            const bool shadow = strokeDistance(segs, sx - 0.7, sy - 0.7) <= kCore;
            const double t = smoothstep(5.0, 12.5, sy);
            const Rgb lit = mix(Rgb{255, 255, 255}, Rgb{212, 214, 222}, t);
            sum = sum + (shadow ? mix(lit, Rgb{150, 152, 162}, 0.8) : lit);
          }
        const int i = y * 10 + x;
        band[static_cast<std::size_t>(i)] = sum * (1.0 / (kN * kN));
        // a steeper ramp than plain coverage keeps the small strokes crisp
        ink[static_cast<std::size_t>(i)] = smoothstep(0.12, 0.88, static_cast<double>(inCore) / (kN * kN));
        opaque[static_cast<std::size_t>(i)] = inOutline * 2 >= kN * kN;
      }
    // Close the outline: anything dark must be ringed by band pixels on all eight sides,
    // or it would touch whatever the digits are drawn over.
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 10; ++x) {
        if (ink[static_cast<std::size_t>(y * 10 + x)] < 0.4) continue;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i)
            if (x + i >= 0 && x + i < 10 && y + j >= 0 && y + j < 13)
              opaque[static_cast<std::size_t>((y + j) * 10 + x + i)] = 1;
      }
    // Fill the counters: a hole of bar colour inside a digit only muddies it.
    std::vector<std::uint8_t> outside(130, 0);
    std::vector<int> todo;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 10; ++x)
        if ((x == 0 || x == 9 || y == 0 || y == 12) && !opaque[static_cast<std::size_t>(y * 10 + x)]) {
          outside[static_cast<std::size_t>(y * 10 + x)] = 1;
          todo.push_back(y * 10 + x);
        }
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      const int x = at % 10, y = at / 10;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[0] >= 10 || n[1] < 0 || n[1] >= 13) continue;
        const auto ni = static_cast<std::size_t>(n[1] * 10 + n[0]);
        if (opaque[ni] || outside[ni]) continue;
        outside[ni] = 1;
        todo.push_back(n[1] * 10 + n[0]);
      }
    }
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 10; ++x) {
        const auto i = static_cast<std::size_t>(y * 10 + x);
        if (!outside[i]) img.set(x0 + x, y, mix(band[i], Rgb{8, 8, 12}, ink[i]));
      }
  }
  return img;
}

}  // namespace assetgen
