// assetgen: draws and synthesises every image and sound bubblegrid embeds.
//
// All art comes from geometry in this file (stroke outlines for the lettering, analytic
// shapes for the rest), so the committed assets can be rebuilt and checked byte for byte.
// Nothing here reads the clock, a font or the library's random engines.
//
// Transparency is the exact colour key (0, 255, 0). Edges are anti-aliased only against a
// dark colour belonging to the object itself, never against the key, so no greenish fringe
// can appear on screen.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- colours and canvases

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double smoothstep(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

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

std::uint8_t toByte(double v) {
  const double c = v < 0 ? 0 : (v > 255 ? 255 : v);
  return static_cast<std::uint8_t>(std::floor(c + 0.5));
}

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

// ---------------------------------------------------------------- deterministic noise

std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x27d4eb2du ^
                    static_cast<std::uint32_t>(y) * 0x165667b1u ^ seed * 0x9e3779b9u;
  h ^= h >> 15;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

double lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return (hash3(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

// Smooth value noise in [0, 1).
double valueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Small xorshift generator for the sound's noise bursts.
struct XorShift {
  std::uint32_t s;
  explicit XorShift(std::uint32_t seed) : s(seed) {}
  double next() {  // uniform in [-1, 1)
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s >> 8) * (2.0 / 16777216.0) - 1.0;
  }
};

// ---------------------------------------------------------------- stroke geometry

struct Seg {
  double ax, ay, bx, by;
};

double segDistance(const Seg& s, double px, double py) {
  const double dx = s.bx - s.ax, dy = s.by - s.ay;
  const double len2 = dx * dx + dy * dy;
  double t = 0;
  if (len2 > 0) t = clamp01(((px - s.ax) * dx + (py - s.ay) * dy) / len2);
  const double ex = px - (s.ax + t * dx), ey = py - (s.ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

double strokeDistance(const std::vector<Seg>& segs, double px, double py) {
  double best = 1e9;
  for (const Seg& s : segs) best = std::min(best, segDistance(s, px, py));
  return best;
}

// Builds centre lines in glyph units: y points up, angles in degrees counter-clockwise.
class Pen {
 public:
  explicit Pen(std::vector<Seg>& out) : out_(out) {}
  Pen& move(double x, double y) {
    x_ = x;
    y_ = y;
    down_ = true;
    return *this;
  }
  Pen& line(double x, double y) {
    out_.push_back({x_, y_, x, y});
    x_ = x;
    y_ = y;
    return *this;
  }
  // Elliptical arc; joins from the current point if the pen is down.
  Pen& arc(double cx, double cy, double rx, double ry, double a0, double a1) {
    const int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) / 10.0));
    for (int i = 0; i <= steps; ++i) {
      const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
      const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
      if (i == 0 && !down_) move(x, y);
      else line(x, y);
    }
    return *this;
  }
  Pen& dot(double x, double y) {
    out_.push_back({x, y, x, y});
    down_ = false;
    return *this;
  }
  Pen& lift() {
    down_ = false;
    return *this;
  }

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
                       double slant = 0) {
  std::vector<Seg> out;
  out.reserve(segs.size());
  for (const Seg& s : segs)
    out.push_back({ox + sx * (s.ax + slant * s.ay), oy - sy * s.ay, ox + sx * (s.bx + slant * s.by),
                   oy - sy * s.by});
  return out;
}

// ---------------------------------------------------------------- lettering

// The menu's rounded lower-case hand. Units: baseline 0, x-height 5, cap height 7.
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

// Lays out a string; returns the centre lines in pixels and reports the width in units.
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

// Score digits in units: kDigitW wide, kDigitH tall (y up), upright before slanting. Bars
// sit on whole units, which land on pixel centres, so they come out as crisp single rows.
constexpr double kDigitW = 4.4, kDigitH = 10.0;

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

// Capitals for the credit badge, in pixels before widening: cap height 6.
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

// ---------------------------------------------------------------- file encoders

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The game blits at 16 bits per pixel, where every colour within the 5-6-5 step of the key
// becomes the key; artwork must never land there.
void guardKey(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (r < 8 && g >= 252 && b < 8) g = 244;
}

// Uncompressed bottom-up BMP with two spare zero bytes after the pixels.
Bytes encodeBmp(const Image& img, int bpp) {
  const int bytesPerPixel = bpp / 8;
  const std::uint32_t stride = static_cast<std::uint32_t>((img.w * bytesPerPixel + 3) / 4 * 4);
  const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(img.h);
  const std::uint32_t fileSize = 54 + pixelBytes + 2;
  Bytes b;
  b.reserve(fileSize);
  b.push_back('B');
  b.push_back('M');
  put32(b, fileSize);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(img.w));
  put32(b, static_cast<std::uint32_t>(img.h));
  put16(b, 1);
  put16(b, static_cast<std::uint32_t>(bpp));
  put32(b, 0);  // BI_RGB
  put32(b, pixelBytes);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  for (int y = img.h - 1; y >= 0; --y) {
    const std::size_t rowStart = b.size();
    for (int x = 0; x < img.w; ++x) {
      std::uint8_t r = 0, g = 255, bl = 0;
      if (!img.isKeyed(x, y)) {
        const Rgb c = img.at(x, y);
        r = toByte(c.r);
        g = toByte(c.g);
        bl = toByte(c.b);
        guardKey(r, g, bl);
      }
      b.push_back(bl);
      b.push_back(g);
      b.push_back(r);
      if (bytesPerPixel == 4) b.push_back(0);  // no alpha: the loader then treats it as opaque
    }
    while (b.size() - rowStart < stride) b.push_back(0);
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

Bytes encodePcmWav(const std::vector<double>& s, std::uint32_t rate, int bits) {
  const std::uint32_t bytesPer = static_cast<std::uint32_t>(bits / 8);
  const std::uint32_t dataSize = static_cast<std::uint32_t>(s.size()) * bytesPer;
  Bytes b;
  putTag(b, "RIFF");
  put32(b, 36 + dataSize);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, rate);
  put32(b, rate * bytesPer);
  put16(b, bytesPer);
  put16(b, static_cast<std::uint32_t>(bits));
  putTag(b, "data");
  put32(b, dataSize);
  for (double v : s) {
    if (bits == 8) {
      b.push_back(static_cast<std::uint8_t>(std::floor(128.0 + v * 127.0 + 0.5)));
    } else {
      const auto q = static_cast<std::int32_t>(std::floor(v * 32767.0 + 0.5));
      put16(b, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
    }
  }
  return b;
}

// ---- Microsoft ADPCM, mono

constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kCoeff[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                              {240, 0}, {460, -208}, {392, -232}};
constexpr std::uint32_t kBlockAlign = 1024;
constexpr std::uint32_t kSamplesPerBlock = 2036;  // 2 in the header + 2 per data byte

struct BlockCode {
  std::int64_t error = -1;
  int predictor = 0;
  int delta = 0;
  std::vector<std::uint8_t> nibbles;
};

// Encodes one block the way the decoder will replay it, choosing each nibble greedily.
BlockCode encodeBlock(const std::int16_t* x, int predictor, int delta0) {
  BlockCode code;
  code.predictor = predictor;
  code.delta = delta0;
  code.error = 0;
  std::int32_t s1 = x[1], s2 = x[0];
  std::int32_t delta = delta0;
  const std::int32_t c1 = kCoeff[predictor][0], c2 = kCoeff[predictor][1];
  for (std::uint32_t i = 2; i < kSamplesPerBlock; ++i) {
    const std::int32_t predicted = (s1 * c1 + s2 * c2) / 256;
    int bestNibble = 0;
    std::int32_t bestValue = 0;
    std::int64_t bestErr = -1;
    for (int n = 0; n < 16; ++n) {
      const int signedN = n >= 8 ? n - 16 : n;
      std::int32_t v = predicted + delta * signedN;
      v = std::clamp<std::int32_t>(v, -32768, 32767);
      const std::int64_t e = static_cast<std::int64_t>(v - x[i]) * (v - x[i]);
      if (bestErr < 0 || e < bestErr) {
        bestErr = e;
        bestNibble = n;
        bestValue = v;
      }
    }
    code.error += bestErr;
    code.nibbles.push_back(static_cast<std::uint8_t>(bestNibble));
    delta = std::max<std::int32_t>(16, delta * kAdaptation[bestNibble] / 256);
    if (delta > 32767) code.error = INT64_MAX / 2;  // would overflow the 16-bit decoders
    s2 = s1;
    s1 = bestValue;
  }
  return code;
}

Bytes encodeAdpcmWav(const std::vector<double>& sound, std::uint32_t rate, std::uint32_t blocks,
                     std::uint32_t fileSize) {
  std::vector<std::int16_t> pcm(blocks * kSamplesPerBlock, 0);
  for (std::size_t i = 0; i < pcm.size() && i < sound.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::floor(sound[i] * 32767.0 + 0.5));

  Bytes data;
  for (std::uint32_t blk = 0; blk < blocks; ++blk) {
    const std::int16_t* x = pcm.data() + blk * kSamplesPerBlock;
    BlockCode best;
    for (int pr = 0; pr < 7; ++pr)
      for (int d0 = 16; d0 <= 4096; d0 = d0 * 3 / 2) {
        BlockCode c = encodeBlock(x, pr, d0);
        if (best.error < 0 || c.error < best.error) best = std::move(c);
      }
    data.push_back(static_cast<std::uint8_t>(best.predictor));
    put16(data, static_cast<std::uint32_t>(best.delta));
    put16(data, static_cast<std::uint16_t>(x[1]));
    put16(data, static_cast<std::uint16_t>(x[0]));
    for (std::size_t i = 0; i < best.nibbles.size(); i += 2)
      data.push_back(static_cast<std::uint8_t>(best.nibbles[i] << 4 | best.nibbles[i + 1]));
  }

  // RIFF, fmt, fact, data (whole blocks only), then JUNK to the wanted length. Both the
  // classic loader (which stops at data) and the newer one (which stops once it has fmt and
  // data) decode exactly the whole blocks and never look at the padding.
  constexpr std::uint32_t kHeader = 12 + (8 + 50) + (8 + 4) + 8;
  const std::uint32_t used = kHeader + static_cast<std::uint32_t>(data.size()) + 8;
  const std::uint32_t junk = fileSize > used ? fileSize - used : 0;  // main() checks the length
  Bytes b;
  putTag(b, "RIFF");
  put32(b, fileSize - 8);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 50);
  put16(b, 2);
  put16(b, 1);
  put32(b, rate);
  put32(b, (rate * kBlockAlign + kSamplesPerBlock / 2) / kSamplesPerBlock);
  put16(b, kBlockAlign);
  put16(b, 4);
  put16(b, 32);
  put16(b, kSamplesPerBlock);
  put16(b, 7);
  for (const auto& c : kCoeff) {
    put16(b, static_cast<std::uint16_t>(c[0]));
    put16(b, static_cast<std::uint16_t>(c[1]));
  }
  putTag(b, "fact");
  put32(b, 4);
  put32(b, blocks * kSamplesPerBlock);
  putTag(b, "data");
  put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  putTag(b, "JUNK");
  put32(b, junk);
  b.resize(b.size() + junk, 0);
  return b;
}

// ---------------------------------------------------------------- bubbles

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

constexpr double kBallCentre = 16.0;
constexpr double kBallRadius = 14.0;  // pixels 2..29
constexpr double kBodyRadius = 12.9;  // inside the dark rim

Rgb ballSample(const BallStyle& st, double x, double y) {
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

Image drawBubbles() {
  Image img(160, 32);
  for (int k = 0; k < 5; ++k) {
    const BallStyle& st = kBalls[k];
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const double dx = x + 0.5 - kBallCentre, dy = y + 0.5 - kBallCentre;
        if (dx * dx + dy * dy >= kBallRadius * kBallRadius) continue;  // stays key
        img.set(32 * k + x, y,
                supersample(x, y, 8, [&](double sx, double sy) { return ballSample(st, sx, sy); }));
      }
  }
  return img;
}

// ---------------------------------------------------------------- tile sheet

void drawCellBackground(Image& img, int ox, Rgb fill) {
  const Rgb frame{125, 125, 125};
  const Rgb corner = mix(frame, fill, 0.5);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool edgeX = x == 0 || x == 31, edgeY = y == 0 || y == 31;
      img.set(ox + x, y, edgeX && edgeY ? corner : (edgeX || edgeY ? frame : fill));
    }
}

void drawCursor(Image& img, int ox) {
  constexpr int kArm = 10, kThick = 4;
  const Rgb outline{18, 28, 84}, pink{255, 150, 196}, crimson{157, 0, 56};
  auto inBracket = [&](int x, int y) {
    if (x < 0 || y < 0 || x > 31 || y > 31) return false;
    const int cx = std::min(x, 31 - x), cy = std::min(y, 31 - y);  // distance to the nearest edges
    return (cx < kArm && cy < kThick) || (cx < kThick && cy < kArm);
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!inBracket(x, y)) continue;
      bool boundary = x == 0 || y == 0 || x == 31 || y == 31;
      for (int j = -1; j <= 1 && !boundary; ++j)
        for (int i = -1; i <= 1; ++i)
          if (!inBracket(x + i, y + j)) boundary = true;
      const int cx = std::min(x, 31 - x), cy = std::min(y, 31 - y);
      const int depth = std::min(cx < kThick ? cx : 99, cy < kThick ? cy : 99);
      img.set(ox + x, y, boundary ? outline : (depth == 1 ? pink : crimson));
    }
}

void drawSelection(Image& img, int ox) {
  for (int y = 1; y <= 30; ++y)
    for (int x = 1; x <= 30; ++x) img.set(ox + x, y, Rgb{157, 0, 56});
}

// The top bar: a left cap, a one-pixel fill column the game repeats, and a right cap.
void drawBar(Image& img, int ox) {
  const Rgb fill{133, 95, 168};
  const Rgb shade[3] = {{108, 74, 140}, {84, 56, 112}, {56, 36, 78}};  // bottom three rows
  const Rgb left[3] = {{206, 184, 228}, {172, 140, 204}, {148, 110, 184}};
  const Rgb right[3] = {{114, 80, 146}, {90, 62, 118}, {60, 40, 84}};
  for (int y = 0; y < 16; ++y) {
    const double shadeT = y < 13 ? 0.0 : (y - 12) / 3.0;
    for (int i = 0; i < 7; ++i) {
      Rgb c = i < 3 ? left[i] : (i == 3 ? fill : right[i - 4]);
      if (y >= 13) {
        const Rgb s = shade[y - 13];
        c = i == 3 ? s : mix(c, s, 0.35 + 0.5 * shadeT);
      }
      img.set(ox + i, y, c);
    }
  }
}

Image drawTiles() {
  Image img(135, 32);
  drawCellBackground(img, 0, Rgb{133, 196, 222});
  drawCellBackground(img, 32, Rgb{142, 189, 159});
  drawCursor(img, 64);
  drawSelection(img, 96);
  drawBar(img, 128);
  return img;
}

// ---------------------------------------------------------------- score digits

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

// ---------------------------------------------------------------- credit badge

Image drawBadge() {
  Image img(50, 10);
  auto inPlate = [](double x, double y) {  // rounded rectangle covering the badge
    const double r = 3.0;
    const double cx = std::clamp(x, r, 50.0 - r), cy = std::clamp(y, r, 10.0 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
  std::vector<Seg> text;
  // letters a little wider than drawn; each starts on a pixel centre so stems stay sharp
  constexpr double kWide = 1.3;
  double pen = 14.5;
  for (char c : std::string("BGRID")) {
    const Glyph g = badgeGlyph(c);
    const auto placed = place(g.segs, pen, 8.5, kWide, 1.0);
    text.insert(text.end(), placed.begin(), placed.end());
    pen = std::floor(pen + g.advance * kWide + 2.6) + 0.5;
  }
  const Rgb black{0, 0, 0};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 50; ++x) {
      if (coverage(x, y, 8, inPlate) < 0.5) continue;
      img.set(x, y, supersample(x, y, 8, [&](double sx, double sy) {
        // the mark: a little red bubble with a glint
        const double mx = sx - 7.0, my = sy - 5.0;
        const double mr = std::sqrt(mx * mx + my * my);
        if (mr < 3.3) {
          const double gx = mx + 1.1, gy = my + 1.1;
          if (gx * gx + gy * gy < 0.8) return Rgb{255, 220, 210};
          return mix(Rgb{236, 40, 40}, Rgb{140, 10, 20}, clamp01((mx + my + 3) / 6));
        }
        if (strokeDistance(text, sx, sy) <= 0.55) return Rgb{255, 255, 255};
        return black;
      }));
    }
  return img;
}

// ---------------------------------------------------------------- menu panel

constexpr int kPanel = 100;
constexpr int kFrame = 4;

Rgb woodAt(int x, int y) {
  // growth rings running along the board, bent slowly by a knot-free warp, with long
  // streaks and fine fibres on top
  const double warp = 4.0 * valueNoise(x / 41.0, y / 31.0, 11) + 1.0 * valueNoise(x / 13.0, y / 9.0, 12);
  const double ring = std::fmod(y + warp * 2.2 + 200.0, 7.3) / 7.3;
  const double rings = std::pow(1.0 - std::fabs(2.0 * ring - 1.0), 3.0);  // thin dark lines
  const double streak = valueNoise(x / 29.0, y / 1.7, 13);
  const double fibre = valueNoise(x / 5.0, y / 0.7, 14);
  const double t = clamp01(0.78 - 0.55 * rings - 0.25 * streak + 0.22 * fibre);
  const Rgb dark{104, 58, 28}, lightWood{184, 124, 68};
  return mix(dark, lightWood, t);
}

Rgb frameAt(int x, int y) {
  const int dl = x, dr = kPanel - 1 - x, dt = y, db = kPanel - 1 - y;
  const int d = std::min(std::min(dl, dr), std::min(dt, db));
  const Rgb outer{46, 24, 10};
  if (d == 0 || d == kFrame - 1) return outer;
  // bevel lit from the upper left; the two mixed corners split along their diagonal
  bool lit;
  if ((dt == d || dl == d) && db != d && dr != d) lit = true;
  else if ((db == d || dr == d) && dt != d && dl != d) lit = false;
  else lit = x + y < kPanel - 1;
  const Rgb light{214, 162, 100}, darkBevel{104, 60, 26};
  const Rgb base = lit ? light : darkBevel;
  return mix(base, woodAt(x, y), 0.25);
}

// Brass studs in the four corners of the frame.
Rgb studAt(double x, double y, Rgb under) {
  const double c[2] = {2.0, kPanel - 2.0};
  for (double cx : c)
    for (double cy : c) {
      const double dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy < 2.6) return mix(Rgb{120, 84, 20}, Rgb{255, 232, 150}, clamp01(0.5 - (dx + dy) * 0.35));
    }
  return under;
}

Image drawMenu() {
  Image img(2 * kPanel, kPanel);
  const char* items[3] = {"New game", "Option", "Quit game"};
  constexpr double kScale = 1.5, kSpacing = 2.2;
  constexpr double kCore = 0.95, kOutline = 1.1;

  // the panel itself, supersampled only for the studs
  Image panel(kPanel, kPanel);
  for (int y = 0; y < kPanel; ++y)
    for (int x = 0; x < kPanel; ++x) {
      const bool inFrame = x < kFrame || y < kFrame || x >= kPanel - kFrame || y >= kPanel - kFrame;
      const Rgb base = inFrame ? frameAt(x, y) : woodAt(x, y);
      panel.set(x, y, supersample(x, y, 4, [&](double sx, double sy) { return studAt(sx, sy, base); }));
    }

  for (int half = 0; half < 2; ++half)
    for (int y = 0; y < kPanel; ++y)
      for (int x = 0; x < kPanel; ++x) img.set(half * kPanel + x, y, panel.at(x, y));

  for (int k = 0; k < 3; ++k) {
    const int bandTop = 6 + 30 * k, bandBottom = bandTop + 29;
    double width = 0;
    layoutMenu(items[k], 0, 0, kScale, kSpacing, &width);
    const double ox = 50.0 - width * kScale / 2.0;
    // cap top to descender spans 7 + 2.6 units; centre that in the band
    const double baseline = bandTop + 15.0 + (7.0 - 2.6) * kScale / 2.0;
    const auto segs = layoutMenu(items[k], ox, baseline, kScale, kSpacing, nullptr);
    const double top = baseline - 7.0 * kScale, bottom = baseline;
    for (int half = 0; half < 2; ++half)
      for (int y = bandTop; y <= bandBottom; ++y)
        for (int x = kFrame; x < kPanel - kFrame; ++x) {
          const Rgb under = panel.at(x, y);
          img.set(half * kPanel + x, y, supersample(x, y, 5, [&](double sx, double sy) {
            const double d = strokeDistance(segs, sx, sy);
            if (d <= kCore) {
              const double t = clamp01((sy - top) / (bottom - top));
              const Rgb yellow{255, 236, 72}, orange{255, 150, 30}, red{214, 36, 18};
              return t < 0.5 ? mix(yellow, orange, t / 0.5) : mix(orange, red, clamp01((t - 0.5) / 0.5));
            }
            if (d <= kCore + kOutline) return Rgb{58, 26, 8};
            if (half == 0) return under;
            // highlighted look: a pale glow hugging the outline
            const double g = std::exp(-std::pow((d - kCore - kOutline) / 3.0, 2.0));
            return mix(under, Rgb{255, 246, 206}, 0.94 * g);
          }));
        }
  }
  return img;
}

// ---------------------------------------------------------------- sounds

// Removes the mean with a Hann-shaped correction so the ends stay at exactly zero.
void removeDc(std::vector<double>& s) {
  const std::size_t n = s.size();
  double sum = 0, wsum = 0;
  std::vector<double> w(n);
  for (std::size_t i = 0; i < n; ++i) {
    w[i] = 0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / n);
    sum += s[i];
    wsum += w[i];
  }
  const double m = sum / wsum;
  for (std::size_t i = 0; i < n; ++i) s[i] -= m * w[i];
}

// Raised-cosine fades at both ends of the audible part.
double fade(double t, double attack, double end, double release) {
  if (t < 0 || t >= end) return 0;
  double g = 1;
  if (t < attack) g *= 0.5 - 0.5 * std::cos(kPi * t / attack);
  if (t > end - release) g *= 0.5 + 0.5 * std::cos(kPi * (t - (end - release)) / release);
  return g;
}

// A soft, bright blip: a short upward glide with a quiet octave on top.
std::vector<double> synthChoice(std::size_t n, double rate) {
  std::vector<double> s(n, 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = 1320.0 + 440.0 * (1 - std::exp(-t / 0.012));
    phase += 2 * kPi * f / rate;
    const double env = fade(t, 0.004, 0.115, 0.05) * std::exp(-t / 0.05);
    s[i] = 0.42 * env * (std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase));
  }
  removeDc(s);
  return s;
}

// A short pop: a falling tone with a tiny breath of noise at the start.
std::vector<double> synthPung(std::size_t n, double rate) {
  std::vector<double> s(n, 0.0);
  XorShift noise(0x5eed1234u);
  double phase = 0, lp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = 210.0 + 820.0 * std::exp(-t / 0.02);
    phase += 2 * kPi * f / rate;
    const double env = fade(t, 0.0015, 0.19, 0.08) * std::exp(-t / 0.05);
    lp += 0.35 * (noise.next() - lp);
    const double burst = fade(t, 0.0005, 0.012, 0.008) * lp;
    s[i] = 0.62 * env * std::sin(phase) + 0.3 * burst;
  }
  removeDc(s);
  return s;
}

// A low, dry click for cancelling.
std::vector<double> synthUn(std::size_t n, double rate) {
  std::vector<double> s(n, 0.0);
  double phase = 0, phase2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = 95.0 + 90.0 * std::exp(-t / 0.01);
    phase += 2 * kPi * f / rate;
    phase2 += 2 * kPi * 900.0 / rate;
    const double env = fade(t, 0.0012, 0.044, 0.02) * std::exp(-t / 0.014);
    const double tick = fade(t, 0.0004, 0.004, 0.003);
    s[i] = 0.6 * env * std::sin(phase) + 0.12 * tick * std::sin(phase2);
  }
  removeDc(s);
  return s;
}

// ---------------------------------------------------------------- main

bool writeFile(const std::string& path, const Bytes& b) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool written = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "assetgen: error writing %s\n", path.c_str());
    return false;
  }
  return true;
}

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: assetgen OUTDIR\n"
               "Draws bubblegrid's images and sounds and writes them into OUTDIR:\n"
               "  digit.bmp kelm.bmp image.bmp bubble.bmp menu.bmp\n"
               "  choice.wav pung.wav un.wav\n"
               "The output depends on nothing but this program, so it can be compared\n"
               "byte for byte with the committed assets.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    usage(stderr);
    return 2;
  }
  const std::string dir = argv[1];
  // The game and its loaders rely on these exact lengths.
  struct Out {
    const char* name;
    std::size_t size;
    std::function<Bytes()> make;
  };
  const Out outs[] = {
      {"digit.bmp", 5256, [] { return encodeBmp(drawDigits(), 32); }},
      {"kelm.bmp", 1576, [] { return encodeBmp(drawBadge(), 24); }},
      {"image.bmp", 13112, [] { return encodeBmp(drawTiles(), 24); }},
      {"bubble.bmp", 15416, [] { return encodeBmp(drawBubbles(), 24); }},
      {"menu.bmp", 60056, [] { return encodeBmp(drawMenu(), 24); }},
      {"choice.wav", 3968, [] { return encodeAdpcmWav(synthChoice(3 * 2036, 44100), 44100, 3, 3968); }},
      {"pung.wav", 6514, [] { return encodePcmWav(synthPung((6514 - 44) / 2, 16000), 16000, 16); }},
      {"un.wav", 1080, [] { return encodePcmWav(synthUn(1080 - 44, 22050), 22050, 8); }},
  };
  for (const Out& o : outs) {
    const Bytes b = o.make();
    if (b.size() != o.size) {
      std::fprintf(stderr, "assetgen: %s came out %zu bytes, not %zu\n", o.name, b.size(), o.size);
      return 1;
    }
    if (!writeFile(dir + "/" + o.name, b)) return 1;
  }
  return 0;
}
