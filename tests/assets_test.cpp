// Checks the embedded images and sounds the way the game uses them: decoded by SDL and
// SDL_mixer from memory, with pure green as the only transparency. The icons, which are not
// embedded, are read from the tree and checked as PNG files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "view/assets.h"
#include "view/view.h"

namespace {

// ---------------------------------------------------------------- helpers

struct Colour {
  std::uint8_t r, g, b;
};

bool operator==(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool operator!=(Colour a, Colour b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, Colour c) {
  return os << '(' << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ')';
}

constexpr Colour kKey{0, 255, 0};

bool isKey(Colour c) { return c == kKey; }

// At 16 bits per pixel the game's screen keeps 5-6-5 bits; artwork that lands on the key
// there would turn transparent.
bool becomesKeyAt16Bits(Colour c) { return (c.r >> 3) == 0 && (c.g >> 2) == 63 && (c.b >> 3) == 0; }

int luma(Colour c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

std::uint32_t le16(const std::uint8_t* p) { return p[0] | static_cast<std::uint32_t>(p[1]) << 8; }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
std::int32_t sle16(const std::uint8_t* p) { return static_cast<std::int16_t>(le16(p)); }

std::uint32_t readPixel(const SDL_Surface* s, int x, int y) {
  const std::uint8_t* p =
      static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1:
      return p[0];
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3:
      if (SDL_BYTEORDER == SDL_LIL_ENDIAN) return p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16;
      return p[2] | p[1] << 8 | static_cast<std::uint32_t>(p[0]) << 16;
    default: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

// An image decoded by SDL from the embedded bytes, its pixels read through its own format.
class Picture {
 public:
  Picture(const std::uint8_t* data, std::uint32_t size) {
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (!s) {
      error_ = SDL_GetError();
      return;
    }
    w_ = s->w;
    h_ = s->h;
    bpp_ = s->format->BitsPerPixel;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    px_.reserve(static_cast<std::size_t>(w_ * h_));
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        Colour c{};
        SDL_GetRGB(readPixel(s, x, y), s->format, &c.r, &c.g, &c.b);
        px_.push_back(c);
      }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }

  bool ok() const { return !px_.empty(); }
  const std::string& error() const { return error_; }
  int w() const { return w_; }
  int h() const { return h_; }
  int bpp() const { return bpp_; }
  Colour at(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }

 private:
  int w_ = 0, h_ = 0, bpp_ = 0;
  std::vector<Colour> px_;
  std::string error_;
};

const Picture& digits() {
  static const Picture p(iDigit, iDigit_size);
  return p;
}
const Picture& badge() {
  static const Picture p(iKelm, iKelm_size);
  return p;
}
const Picture& tiles() {
  static const Picture p(iImage, iImage_size);
  return p;
}
const Picture& bubbles() {
  static const Picture p(iBubble, iBubble_size);
  return p;
}
const Picture& menu() {
  static const Picture p(iMenu, iMenu_size);
  return p;
}

struct ImageCase {
  const char* name;
  const std::uint8_t* data;
  std::uint32_t size;
  const Picture& (*decoded)();
  int w, h, bpp;
};

const ImageCase kImages[] = {
    {"digit.bmp", iDigit, iDigit_size, digits, 100, 13, 32},
    {"kelm.bmp", iKelm, iKelm_size, badge, 50, 10, 24},
    {"image.bmp", iImage, iImage_size, tiles, 135, 32, 24},
    {"bubble.bmp", iBubble, iBubble_size, bubbles, 160, 32, 24},
    {"menu.bmp", iMenu, iMenu_size, menu, 200, 100, 24},
};

// ---------------------------------------------------------------- all files

TEST(AssetFiles, HaveTheirExactLengths) {
  const struct {
    const char* name;
    std::uint32_t size, expected;
  } cases[] = {
      {"digit.bmp", iDigit_size, 5256},   {"kelm.bmp", iKelm_size, 1576},
      {"image.bmp", iImage_size, 13112},  {"bubble.bmp", iBubble_size, 15416},
      {"menu.bmp", iMenu_size, 60056},    {"choice.wav", sChoice_size, 3968},
      {"pung.wav", sPung_size, 6514},     {"un.wav", sUn_size, 1080},
  };
  for (const auto& c : cases) EXPECT_EQ(c.size, c.expected) << c.name;
}

// ---------------------------------------------------------------- images, all sheets

TEST(ImageFiles, HeadersAreUncompressedBottomUpWithTwoSpareBytes) {
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(c.name);
    const std::uint8_t* d = c.data;
    ASSERT_GE(c.size, 54u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(le32(d + 2), c.size) << "bfSize";
    EXPECT_EQ(le32(d + 10), 54u) << "bfOffBits";
    EXPECT_EQ(le32(d + 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(static_cast<std::int32_t>(le32(d + 18)), c.w);
    EXPECT_EQ(static_cast<std::int32_t>(le32(d + 22)), c.h) << "positive height: bottom-up";
    EXPECT_EQ(le16(d + 26), 1u) << "planes";
    EXPECT_EQ(static_cast<int>(le16(d + 28)), c.bpp);
    EXPECT_EQ(le32(d + 30), 0u) << "BI_RGB";
    const std::uint32_t stride = static_cast<std::uint32_t>((c.w * c.bpp / 8 + 3) / 4 * 4);
    EXPECT_EQ(le32(d + 34), stride * static_cast<std::uint32_t>(c.h)) << "biSizeImage";
    EXPECT_EQ(le32(d + 46), 0u) << "no palette";
    EXPECT_EQ(54 + stride * static_cast<std::uint32_t>(c.h) + 2, c.size);
    EXPECT_EQ(d[c.size - 2], 0);
    EXPECT_EQ(d[c.size - 1], 0);
  }
}

TEST(ImageFiles, DecodeWithTheirSizesAndDepths) {
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(c.name);
    const Picture& p = c.decoded();
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p.w(), c.w);
    EXPECT_EQ(p.h(), c.h);
    EXPECT_EQ(p.bpp(), c.bpp);
  }
}

TEST(ImageFiles, NoArtworkTurnsIntoTheKeyOnA16BitScreen) {
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(c.name);
    const Picture& p = c.decoded();
    ASSERT_TRUE(p.ok());
    int bad = 0;
    for (int y = 0; y < p.h(); ++y)
      for (int x = 0; x < p.w(); ++x)
        if (!isKey(p.at(x, y)) && becomesKeyAt16Bits(p.at(x, y))) ++bad;
    EXPECT_EQ(bad, 0);
  }
}

// ---------------------------------------------------------------- digits

TEST(DigitSheet, FourthByteOfEveryPixelIsZero) {
  // A non-zero byte would be taken as alpha by the loader and make the digits translucent.
  ASSERT_EQ(iDigit_size, 54u + 100 * 13 * 4 + 2);
  int nonZero = 0;
  for (std::uint32_t i = 0; i < 100 * 13; ++i) nonZero += iDigit[54 + 4 * i + 3] != 0;
  EXPECT_EQ(nonZero, 0);
}

TEST(DigitSheet, EachGlyphIsBlackInsideAWhiteOutlineOnTheKey) {
  const Picture& p = digits();
  ASSERT_TRUE(p.ok());
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE("digit " + std::to_string(d));
    int key = 0, black = 0, white = 0, grey = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 10 * d; x < 10 * d + 10; ++x) {
        const Colour c = p.at(x, y);
        if (isKey(c)) {
          ++key;
          continue;
        }
        EXPECT_LT(std::abs(c.r - c.b), 24) << "not neutral at " << x << ',' << y << ": " << c;
        if (c.r < 40 && c.g < 40 && c.b < 40) ++black;
        else if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        else ++grey;
      }
    EXPECT_GE(black, 12);
    EXPECT_GE(white, 10);
    EXPECT_GE(grey, 4) << "shading";
    EXPECT_GE(key, 20) << "transparent surround";
    // the outline is closed: no black pixel touches the key or the cell's edge, where the
    // bar or the next digit shows through
    auto seeThrough = [&](int x, int y) {
      return x < 10 * d || x >= 10 * d + 10 || y < 0 || y >= 13 || isKey(p.at(x, y));
    };
    for (int y = 0; y < 13; ++y)
      for (int x = 10 * d; x < 10 * d + 10; ++x) {
        const Colour c = p.at(x, y);
        if (isKey(c) || c.r >= 40) continue;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i)
            EXPECT_FALSE(seeThrough(x + i, y + j)) << "black at " << x << ',' << y << " is not outlined";
      }
  }
}

TEST(DigitSheet, GlyphsAreAllDifferent) {
  const Picture& p = digits();
  ASSERT_TRUE(p.ok());
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b) {
      int differing = 0;
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 10; ++x) differing += p.at(10 * a + x, y) != p.at(10 * b + x, y);
      EXPECT_GT(differing, 10) << a << " vs " << b;
    }
}

TEST(DigitSheet, LeanToTheRight) {
  const Picture& p = digits();
  ASSERT_TRUE(p.ok());
  // the symmetric glyphs show the slant directly: their ink sits further right at the top
  for (int d : {0, 8}) {
    auto inkCentre = [&](int y0, int y1) {
      double sum = 0;
      int n = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < 10; ++x) {
          const Colour c = p.at(10 * d + x, y);
          if (!isKey(c) && c.r < 90) {
            sum += x;
            ++n;
          }
        }
      return n ? sum / n : -100.0;
    };
    EXPECT_GT(inkCentre(1, 4), inkCentre(8, 11) + 0.5) << "digit " << d;
  }
}

TEST(DigitSheet, DrawnByTheGameItsKeyShowsWhatIsBehindAndEveryOtherPixelIsTheFiles) {
  // The game's own decoding, keying and blit, onto a 16-bit surface like the screen. Some SDL 1.2
  // libraries give this 32-bit sheet an alpha mask, and the newer of them then ignore its key.
  SDL_Surface* sheet = LoadSheet(iDigit, iDigit_size);
  ASSERT_NE(sheet, nullptr) << SDL_GetError();
  KeySheet(sheet);
  SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 100, 13, 16, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(target, nullptr) << SDL_GetError();
  const std::uint32_t behind = SDL_MapRGB(target->format, 40, 90, 200);
  SDL_FillRect(target, nullptr, behind);
  for (int d = 9; d >= 0; --d) {
    PutSurface(sheet, target, static_cast<Sint16>(10 * d), 0, static_cast<Sint16>(10 * d), 0, 10, 13);
  }
  // The reference is the file's own bytes: bottom-up rows of blue, green, red and padding.
  int keyed = 0, drawn = 0, wrong = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 100; ++x) {
      const std::uint8_t* p = iDigit + 54 + 4 * (100 * (12 - y) + x);
      const Colour file{p[2], p[1], p[0]};
      const std::uint32_t want = isKey(file) ? behind : SDL_MapRGB(target->format, file.r, file.g, file.b);
      const std::uint32_t got = readPixel(target, x, y);
      ++(isKey(file) ? keyed : drawn);
      if (got != want && ++wrong <= 5) {
        Colour seen{};
        SDL_GetRGB(got, target->format, &seen.r, &seen.g, &seen.b);
        ADD_FAILURE() << "at " << x << ',' << y << " the file has " << file << ", drawn " << seen;
      }
    }
  EXPECT_EQ(wrong, 0) << "of " << keyed << " key and " << drawn << " glyph pixels";
  EXPECT_GT(keyed, 200);
  EXPECT_GT(drawn, 200);
  SDL_FreeSurface(target);
  SDL_FreeSurface(sheet);
}

// ---------------------------------------------------------------- bubbles

// A bubble occupies the pixels whose centres lie within 14 of the cell centre (16, 16).
bool inBall(int x, int y) {
  const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
  return dx * dx + dy * dy < 14.0 * 14.0;
}

TEST(BubbleSheet, EachBallIsARoundDiscOnTheKey) {
  const Picture& p = bubbles();
  ASSERT_TRUE(p.ok());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("colour " + std::to_string(k + 1));
    int wrongOutside = 0, keyInside = 0;
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool key = isKey(p.at(32 * k + x, y));
        if (inBall(x, y)) keyInside += key;
        else wrongOutside += !key;
        if (!key) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
      }
    EXPECT_EQ(wrongOutside, 0) << "artwork outside the ball";
    EXPECT_EQ(keyInside, 0) << "key inside the ball";
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 29);
    EXPECT_EQ(minY, 2);
    EXPECT_EQ(maxY, 29);
  }
}

double toLinear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
  double l, a, b;
};

Lab linearToLab(const double rgb[3]) {
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = std::clamp(rgb[i], 0.0, 1.0);
  const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
  const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE(Lab p, Lab q) {
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// Mean colour of ball k in linear RGB.
void meanLinear(const Picture& p, int k, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  int n = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (inBall(x, y)) {
        const Colour c = p.at(32 * k + x, y);
        out[0] += toLinear(c.r);
        out[1] += toLinear(c.g);
        out[2] += toLinear(c.b);
        ++n;
      }
  for (int i = 0; i < 3; ++i) out[i] /= n;
}

TEST(BubbleSheet, CarryTheirNamedColours) {
  const Picture& p = bubbles();
  ASSERT_TRUE(p.ok());
  const struct {
    const char* name;
    bool (*looksRight)(double r, double g, double b);
  } cases[] = {
      {"red", [](double r, double g, double b) { return r > 2 * g && r > 2 * b; }},
      {"yellow", [](double r, double g, double b) { return r > 0.4 && g > 0.4 && b < 0.4 * g; }},
      {"blue", [](double r, double g, double b) { return b > 2 * r && b > 1.3 * g; }},
      {"green", [](double r, double g, double b) { return g > 2 * r && g > 1.3 * b; }},
      {"purple", [](double r, double g, double b) { return r > 2 * g && b > 2 * g; }},
  };
  for (int k = 0; k < 5; ++k) {
    double m[3];
    meanLinear(p, k, m);
    EXPECT_TRUE(cases[k].looksRight(m[0], m[1], m[2]))
        << "colour " << k + 1 << " should be " << cases[k].name << ", mean linear " << m[0] << ' '
        << m[1] << ' ' << m[2];
  }
}

TEST(BubbleSheet, HaveAHighlightAndAShadedSide) {
  const Picture& p = bubbles();
  ASSERT_TRUE(p.ok());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("colour " + std::to_string(k + 1));
    int brightest = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (inBall(x, y)) {
          const Colour c = p.at(32 * k + x, y);
          brightest = std::max(brightest, std::min({int{c.r}, int{c.g}, int{c.b}}));
        }
    EXPECT_GT(brightest, 225) << "specular highlight";
    // 3 x 3 patches halfway out along the diagonal: lit from the upper left
    auto patch = [&](int cx, int cy) {
      int sum = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) sum += luma(p.at(32 * k + cx + i, cy + j));
      return sum / 9;
    };
    EXPECT_GT(patch(11, 11), patch(21, 21) + 25);
  }
}

// The five kinds must stay apart for red-green colour-blind players. Their vision is
// simulated with the Machado, Oliveira and Fernandes (2009) matrices for full protanopia and
// deuteranopia, applied in linear RGB, and the mean ball colours are compared in CIELAB.
// A CIE76 difference of about 2.3 is just noticeable between large patches side by side;
// telling small balls apart at a glance on a busy board needs roughly ten times that, so
// every pair must differ by at least 20.
TEST(BubbleSheet, StayDistinctUnderRedGreenColourBlindness) {
  const Picture& p = bubbles();
  ASSERT_TRUE(p.ok());
  const struct {
    const char* name;
    double m[3][3];
  } kinds[] = {
      {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"protanopia",
       {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
      {"deuteranopia",
       {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
  };
  double mean[5][3];
  for (int k = 0; k < 5; ++k) meanLinear(p, k, mean[k]);
  for (const auto& kind : kinds) {
    Lab lab[5];
    for (int k = 0; k < 5; ++k) {
      double s[3];
      for (int i = 0; i < 3; ++i)
        s[i] = kind.m[i][0] * mean[k][0] + kind.m[i][1] * mean[k][1] + kind.m[i][2] * mean[k][2];
      lab[k] = linearToLab(s);
    }
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b)
        EXPECT_GE(deltaE(lab[a], lab[b]), 20.0)
            << kind.name << ": colours " << a + 1 << " and " << b + 1;
  }
}

TEST(BubbleSheet, StepApartInLightness) {
  // Lightness alone separates the five, which is what survives any kind of colour blindness.
  const Picture& p = bubbles();
  ASSERT_TRUE(p.ok());
  std::vector<double> lightness;
  for (int k = 0; k < 5; ++k) {
    double m[3];
    meanLinear(p, k, m);
    lightness.push_back(linearToLab(m).l);
  }
  std::sort(lightness.begin(), lightness.end());
  for (std::size_t i = 1; i < lightness.size(); ++i)
    EXPECT_GE(lightness[i] - lightness[i - 1], 8.0) << "between the " << i << "th and next lightest";
}

TEST(BubbleSheet, EachCarriesADifferentMark) {
  // Fine detail (a pixel against its 5 x 5 neighbourhood) in the middle of each ball, below
  // the highlight, is the mark: the smooth shading around it has next to none. Two balls
  // with the same mark shape give strongly correlated detail maps whatever their colours.
  const Picture& p = bubbles();
  ASSERT_TRUE(p.ok());
  std::vector<std::vector<double>> detail(5);
  for (int k = 0; k < 5; ++k) {
    double strongest = 0;
    for (int y = 13; y < 24; ++y)
      for (int x = 9; x < 24; ++x) {
        int sum = 0;
        for (int j = -2; j <= 2; ++j)
          for (int i = -2; i <= 2; ++i) sum += luma(p.at(32 * k + x + i, y + j));
        const double d = std::fabs(luma(p.at(32 * k + x, y)) - sum / 25.0);
        detail[k].push_back(d);
        strongest = std::max(strongest, d);
      }
    EXPECT_GT(strongest, 8.0) << "colour " << k + 1 << " shows no mark";
  }
  auto correlation = [](const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ma += a[i];
      mb += b[i];
    }
    ma /= a.size();
    mb /= b.size();
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ab += (a[i] - ma) * (b[i] - mb);
      aa += (a[i] - ma) * (a[i] - ma);
      bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1.0;
  };
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b)
      EXPECT_LT(correlation(detail[a], detail[b]), 0.8)
          << "marks of colours " << a + 1 << " and " << b + 1 << " look alike";
}

// ---------------------------------------------------------------- tile sheet

TEST(TileSheet, CellBackgroundsAreExactFillsInsideAGreyFrame) {
  const Picture& p = tiles();
  ASSERT_TRUE(p.ok());
  const Colour grey{125, 125, 125};
  const struct {
    const char* name;
    int x0;
    Colour fill;
  } cases[] = {{"light", 0, {133, 196, 222}}, {"dark", 32, {142, 189, 159}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int wrongFill = 0, wrongFrame = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const Colour px = p.at(c.x0 + x, y);
        const bool edgeX = x == 0 || x == 31, edgeY = y == 0 || y == 31;
        if (edgeX && edgeY) {
          EXPECT_NE(px, grey) << "corner " << x << ',' << y << " should be rounded off";
          EXPECT_FALSE(isKey(px)) << "corner " << x << ',' << y;
        } else if (edgeX || edgeY) {
          wrongFrame += px != grey;
        } else {
          wrongFill += px != c.fill;
        }
      }
    EXPECT_EQ(wrongFill, 0);
    EXPECT_EQ(wrongFrame, 0);
  }
}

TEST(TileSheet, CursorIsFourCornerBracketsAroundATransparentMiddle) {
  const Picture& p = tiles();
  ASSERT_TRUE(p.ok());
  constexpr int x0 = 64;
  int pink = 0, crimson = 0, darkBlue = 0, outsideCorners = 0, holesInMiddle = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Colour c = p.at(x0 + x, y);
      const bool inCorner = (x < 10 || x > 21) && (y < 10 || y > 21);
      if (!inCorner) outsideCorners += !isKey(c);
      if (x >= 4 && x <= 27 && y >= 4 && y <= 27) holesInMiddle += !isKey(c);
      if (isKey(c)) continue;
      if (c.r > 200 && c.g > 100 && c.b > 140) ++pink;
      else if (c.r > 120 && c.g < 40 && c.b < 90) ++crimson;
      else if (c.b > c.r + 30 && c.b > c.g + 30 && luma(c) < 80) ++darkBlue;
    }
  EXPECT_EQ(outsideCorners, 0) << "artwork outside the four 10 x 10 corners";
  EXPECT_EQ(holesInMiddle, 0) << "the middle must be see-through";
  EXPECT_GT(pink, 20);
  EXPECT_GT(crimson, 20);
  EXPECT_GT(darkBlue, 40);
  // each bracket reaches exactly 10 pixels along both edges of its corner
  const struct {
    const char* edge;
    int fx, fy, sx, sy;  // first pixel and step along the edge
  } edges[] = {{"top", 0, 0, 1, 0}, {"bottom", 0, 31, 1, 0}, {"left", 0, 0, 0, 1}, {"right", 31, 0, 0, 1}};
  for (const auto& e : edges)
    for (int i = 0; i < 32; ++i) {
      const bool drawn = !isKey(p.at(x0 + e.fx + e.sx * i, e.fy + e.sy * i));
      EXPECT_EQ(drawn, i < 10 || i > 21) << e.edge << " edge, pixel " << i;
    }
}

TEST(TileSheet, SelectionIsACrimsonSquareWithAKeyBorder) {
  const Picture& p = tiles();
  ASSERT_TRUE(p.ok());
  int wrongSquare = 0, wrongBorder = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Colour c = p.at(96 + x, y);
      if (x == 0 || y == 0 || x == 31 || y == 31) wrongBorder += !isKey(c);
      else wrongSquare += c != Colour{157, 0, 56};
    }
  EXPECT_EQ(wrongSquare, 0);
  EXPECT_EQ(wrongBorder, 0);
}

TEST(TileSheet, TopBarPiecesAreOpaqueWithALightLeftAndDarkRightEdge) {
  const Picture& p = tiles();
  ASSERT_TRUE(p.ok());
  const Colour fill{133, 95, 168};
  for (int y = 0; y < 16; ++y)
    for (int x = 128; x < 135; ++x) EXPECT_FALSE(isKey(p.at(x, y))) << x << ',' << y;
  for (int y = 0; y <= 12; ++y) EXPECT_EQ(p.at(131, y), fill) << "fill column row " << y;
  for (int y = 13; y < 16; ++y) {
    EXPECT_LT(luma(p.at(131, y)), luma(fill)) << "fill column row " << y << " should be darker";
    EXPECT_LE(luma(p.at(131, y)), luma(p.at(131, y - 1))) << "shadow deepens downwards";
  }
  for (int y = 0; y <= 12; ++y) {
    EXPECT_GT(luma(p.at(128, y)), luma(fill) + 20) << "left cap row " << y;
    EXPECT_LT(luma(p.at(134, y)), luma(fill) - 20) << "right cap row " << y;
  }
}

// ---------------------------------------------------------------- credit badge

TEST(CreditBadge, IsWhiteLetteringAndARedMarkOnBlackWithKeyedCorners) {
  const Picture& p = badge();
  ASSERT_TRUE(p.ok());
  int key = 0, black = 0, white = 0, red = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 50; ++x) {
      const Colour c = p.at(x, y);
      if (isKey(c)) ++key;
      else if (c.r < 24 && c.g < 24 && c.b < 24) ++black;
      else if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
      else if (c.r > 160 && c.g < 70 && c.b < 70) ++red;
    }
  for (const auto& corner : {std::pair{0, 0}, std::pair{49, 0}, std::pair{0, 9}, std::pair{49, 9}})
    EXPECT_TRUE(isKey(p.at(corner.first, corner.second))) << corner.first << ',' << corner.second;
  EXPECT_LE(key, 24) << "only the corners are rounded off";
  EXPECT_GT(black, 250);
  EXPECT_GT(white, 30);
  EXPECT_GT(red, 8);
}

// ---------------------------------------------------------------- menu

bool inItemBand(int y) { return y >= 6 && y <= 95; }

TEST(MenuSheet, HasNoKeyColourAnywhere) {
  const Picture& p = menu();
  ASSERT_TRUE(p.ok());
  int key = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) key += isKey(p.at(x, y));
  EXPECT_EQ(key, 0);
}

TEST(MenuSheet, HalvesMatchOutsideTheItemBandsAndDifferInEachBand) {
  const Picture& p = menu();
  ASSERT_TRUE(p.ok());
  int outsideDiffer = 0;
  int bandDiffer[3] = {0, 0, 0};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool differ = p.at(x, y) != p.at(100 + x, y);
      if (!inItemBand(y)) outsideDiffer += differ;
      else bandDiffer[(y - 6) / 30] += differ;
    }
  EXPECT_EQ(outsideDiffer, 0);
  for (int k = 0; k < 3; ++k) EXPECT_GT(bandDiffer[k], 150) << "item " << k;
}

TEST(MenuSheet, LabelsAreYellowToRedOutlinedInBrownAndCentred) {
  const Picture& p = menu();
  ASSERT_TRUE(p.ok());
  for (int half = 0; half < 2; ++half)
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("half " + std::to_string(half) + ", item " + std::to_string(k));
      int yellow = 0, red = 0, brown = 0;
      double yellowY = 0, redY = 0;
      int minX = 100, maxX = -1;
      for (int y = 6 + 30 * k; y <= 35 + 30 * k; ++y)
        for (int x = 4; x < 96; ++x) {
          const Colour c = p.at(100 * half + x, y);
          if (c.r > 230 && c.g > 190 && c.b < 120) {
            ++yellow;
            yellowY += y;
          } else if (c.r > 170 && c.g < 90 && c.b < 60) {
            ++red;
            redY += y;
          } else if (c.r < 80 && c.g < 45 && c.b < 25) {
            ++brown;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
          }
        }
      EXPECT_GT(yellow, 15);
      EXPECT_GT(red, 15);
      EXPECT_GT(brown, 80);
      if (yellow && red) {
        EXPECT_LT(yellowY / yellow, redY / red) << "yellow on top, red below";
      }
      EXPECT_GE(minX, 5) << "label inside the frame";
      EXPECT_LE(maxX, 94) << "label inside the frame";
      EXPECT_LE(std::abs(minX - (99 - maxX)), 3) << "label centred: " << minX << ".." << maxX;
    }
}

TEST(MenuSheet, HighlightedHalfGlowsAroundTheLabels) {
  const Picture& p = menu();
  ASSERT_TRUE(p.ok());
  auto pale = [](Colour c) { return c.r > 235 && c.g > 215 && c.b > 160; };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    int paleLeft = 0, paleRight = 0, lighter = 0, darker = 0;
    for (int y = 6 + 30 * k; y <= 35 + 30 * k; ++y)
      for (int x = 0; x < 100; ++x) {
        const Colour l = p.at(x, y), r = p.at(100 + x, y);
        paleLeft += pale(l);
        paleRight += pale(r);
        lighter += luma(r) > luma(l) + 40;
        darker += luma(r) < luma(l);
      }
    EXPECT_EQ(paleLeft, 0) << "the normal look has no glow";
    EXPECT_GT(paleRight, 60);
    EXPECT_GT(lighter, 250) << "glow around the label";
    EXPECT_EQ(darker, 0) << "the glow only ever lightens";
  }
}

// ---------------------------------------------------------------- icons

// The icons are files beside the game, not embedded in it, so they are read from the tree.
std::vector<std::uint8_t> readAssetFile(const std::string& name) {
  std::ifstream in(std::string(ASSETS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& b) {
  std::uint32_t s1 = 1, s2 = 0;
  for (std::uint8_t v : b) {
    s1 = (s1 + v) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  return s2 << 16 | s1;
}

// An inflater of the test's own (RFC 1951), so that the icons' compression is checked against
// the format and not against the compressor that wrote them. It fails the test on any fault of
// the stream: a reserved block type, a stored block's length, a code that is over-subscribed,
// a symbol or a distance out of range, or a stream that runs out.
class Inflater {
 public:
  Inflater(const std::vector<std::uint8_t>& in, std::size_t at) : in_(in), pos_(8 * at) {}

  // Returns false, with what went wrong in error, on a stream that is not valid deflate.
  bool run(std::vector<std::uint8_t>* out, std::string* error) {
    for (bool final = false; !final;) {
      final = bits(1);
      const std::uint32_t type = bits(2);
      if (type == 0) {
        std::size_t at = end();  // a stored block starts on the next byte
        if (at + 4 > in_.size()) return fault(error, "stored block past the end");
        const std::uint32_t len = in_[at] | in_[at + 1] << 8, nlen = in_[at + 2] | in_[at + 3] << 8;
        if ((len ^ nlen) != 0xffffu) return fault(error, "stored block's LEN and NLEN");
        at += 4;
        if (at + len > in_.size()) return fault(error, "stored block past the end");
        out->insert(out->end(), in_.begin() + static_cast<std::ptrdiff_t>(at),
                    in_.begin() + static_cast<std::ptrdiff_t>(at + len));
        pos_ = 8 * (at + len);
        continue;
      }
      if (type == 3) return fault(error, "reserved block type");
      std::vector<int> lit(288, 0), dist(30, 0);
      if (type == 1) {
        for (int s = 0; s < 288; ++s) lit[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::fill(dist.begin(), dist.end(), 5);
      } else if (!readCodes(&lit, &dist, error)) {
        return false;
      }
      Huffman litCode, distCode;
      if (!litCode.build(lit) || !distCode.build(dist)) return fault(error, "over-subscribed code");
      for (;;) {
        const int sym = decode(litCode);
        if (sym < 0 || sym > 285) return fault(error, "bad literal/length symbol");
        if (sym < 256) {
          out->push_back(static_cast<std::uint8_t>(sym));
          continue;
        }
        if (sym == 256) break;
        static const int lenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int lenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int distBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const int distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        const int length = lenBase[sym - 257] + static_cast<int>(bits(lenExtra[sym - 257]));
        const int d = decode(distCode);
        if (d < 0 || d > 29) return fault(error, "bad distance symbol");
        const std::size_t distance = static_cast<std::size_t>(distBase[d]) + bits(distExtra[d]);
        if (distance > out->size() || distance > 32768) return fault(error, "distance too far back");
        for (int k = 0; k < length; ++k) out->push_back((*out)[out->size() - distance]);
      }
      if (overrun_) return fault(error, "stream ends inside a block");
    }
    return true;
  }
  std::size_t end() const { return (pos_ + 7) / 8; }  // the byte after the bits read

 private:
  struct Huffman {
    std::vector<int> count, symbols;  // codes of each length; symbols in canonical order
    bool build(const std::vector<int>& lengths) {
      count.assign(16, 0);
      symbols.clear();
      for (int l : lengths) ++count[static_cast<std::size_t>(l)];
      count[0] = 0;
      int left = 1;
      for (int l = 1; l < 16; ++l) {
        left = left * 2 - count[static_cast<std::size_t>(l)];
        if (left < 0) return false;
      }
      for (int l = 1; l < 16; ++l)
        for (std::size_t s = 0; s < lengths.size(); ++s)
          if (lengths[s] == l) symbols.push_back(static_cast<int>(s));
      return true;
    }
  };

  static bool fault(std::string* error, const char* what) {
    *error = what;
    return false;
  }

  std::uint32_t bits(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) {
      if (pos_ / 8 >= in_.size()) {
        overrun_ = true;
        return 0;
      }
      v |= static_cast<std::uint32_t>(in_[pos_ / 8] >> (pos_ % 8) & 1) << i;
    }
    return v;
  }

  int decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int l = 1; l < 16; ++l) {
      code |= static_cast<int>(bits(1));
      const int n = h.count[static_cast<std::size_t>(l)];
      if (code - first < n) return h.symbols[static_cast<std::size_t>(index + code - first)];
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    return -1;
  }

  bool readCodes(std::vector<int>* lit, std::vector<int>* dist, std::string* error) {
    const int hlit = static_cast<int>(bits(5)) + 257, hdist = static_cast<int>(bits(5)) + 1,
              hclen = static_cast<int>(bits(4)) + 4;
    if (hlit > 286 || hdist > 30) return fault(error, "too many codes");
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::vector<int> clen(19, 0);
    for (int i = 0; i < hclen; ++i) clen[static_cast<std::size_t>(order[i])] = static_cast<int>(bits(3));
    Huffman lengthCode;
    if (!lengthCode.build(clen)) return fault(error, "over-subscribed code length code");
    std::vector<int> lengths;
    while (static_cast<int>(lengths.size()) < hlit + hdist) {
      const int sym = decode(lengthCode);
      if (sym < 0 || overrun_) return fault(error, "bad code length symbol");
      if (sym < 16) {
        lengths.push_back(sym);
        continue;
      }
      if (sym == 16 && lengths.empty()) return fault(error, "repeat with no length before it");
      const int value = sym == 16 ? lengths.back() : 0;
      const int times = sym == 16 ? 3 + static_cast<int>(bits(2)) : sym == 17 ? 3 + static_cast<int>(bits(3))
                                                                             : 11 + static_cast<int>(bits(7));
      lengths.insert(lengths.end(), static_cast<std::size_t>(times), value);
    }
    if (static_cast<int>(lengths.size()) != hlit + hdist) return fault(error, "code lengths overrun");
    if (lengths[256] == 0) return fault(error, "no end-of-block code");
    std::copy(lengths.begin(), lengths.begin() + hlit, lit->begin());
    std::copy(lengths.begin() + hlit, lengths.end(), dist->begin());
    return true;
  }

  const std::vector<std::uint8_t>& in_;
  std::size_t pos_;  // in bits
  bool overrun_ = false;
};

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

struct Rgba {
  std::uint8_t r, g, b, a;
};

struct Icon {
  int size = 0;
  std::vector<Rgba> px;
  Rgba at(int x, int y) const { return px[static_cast<std::size_t>(y * size + x)]; }
};

// Reads an RGBA PNG of w x h pixels, failing on any fault of the file's structure: the
// signature, IHDR, each chunk's CRC, the zlib stream with its Adler-32, and the row filters.
void readPng(const std::string& name, int w, int h, std::vector<Rgba>* px) {
  const std::vector<std::uint8_t> f = readAssetFile(name);
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_GE(f.size(), 8u) << "missing or empty";
  ASSERT_EQ(std::memcmp(f.data(), signature, 8), 0) << "PNG signature";
  std::vector<std::string> types;
  std::vector<std::uint8_t> ihdr, idat;
  for (std::size_t at = 8; at < f.size();) {
    ASSERT_LE(at + 12, f.size()) << "truncated chunk";
    const std::uint32_t n = be32(&f[at]);
    ASSERT_LE(n, f.size() - at - 12) << "chunk runs past the end of the file";
    const std::string type(reinterpret_cast<const char*>(&f[at + 4]), 4);
    EXPECT_EQ(be32(&f[at + 8 + n]), crc32(&f[at + 4], n + 4)) << "CRC of " << type;
    types.push_back(type);
    const std::vector<std::uint8_t> body(f.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                         f.begin() + static_cast<std::ptrdiff_t>(at + 8 + n));
    if (type == "IHDR") ihdr = body;
    if (type == "IDAT") idat = body;
    at += 12 + n;
  }
  ASSERT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  ASSERT_EQ(ihdr.size(), 13u);
  ASSERT_EQ(be32(&ihdr[0]), static_cast<std::uint32_t>(w)) << "width";
  ASSERT_EQ(be32(&ihdr[4]), static_cast<std::uint32_t>(h)) << "height";
  EXPECT_EQ(ihdr[8], 8) << "bit depth";
  EXPECT_EQ(ihdr[9], 6) << "colour type RGBA";
  EXPECT_EQ(ihdr[10] | ihdr[11] | ihdr[12], 0) << "compression, filter method, interlace";

  // zlib: deflate header, a valid deflate stream, then the Adler-32 of what it holds
  ASSERT_GE(idat.size(), 2u + 2 + 4);
  EXPECT_EQ(idat[0] & 0x0f, 8) << "deflate";
  EXPECT_LE(idat[0] >> 4, 7) << "window of at most 32 KiB";
  EXPECT_EQ((idat[0] << 8 | idat[1]) % 31, 0) << "zlib header check";
  EXPECT_EQ(idat[1] & 0x20, 0) << "no preset dictionary";
  std::vector<std::uint8_t> raw;
  Inflater inflater(idat, 2);
  std::string error;
  ASSERT_TRUE(inflater.run(&raw, &error)) << error;
  ASSERT_EQ(inflater.end() + 4, idat.size()) << "the Adler-32 must end the stream";
  EXPECT_EQ(be32(&idat[inflater.end()]), adler32(raw)) << "Adler-32";
  const std::size_t stride = 1 + 4 * static_cast<std::size_t>(w);
  ASSERT_EQ(raw.size(), stride * static_cast<std::size_t>(h)) << "image data length";

  // The rows' filters undone, each row against the one above it as decoded.
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &raw[stride * static_cast<std::size_t>(y)];
    const std::uint8_t* above = y > 0 ? row - stride : nullptr;
    ASSERT_LE(row[0], 4) << "row " << y << " filter";
    for (std::size_t i = 1; i < stride; ++i) {
      const int a = i > 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = i > 4 && above ? above[i - 4] : 0;
      const int predicted = row[0] == 1 ? a : row[0] == 2 ? b : row[0] == 3 ? (a + b) / 2 : row[0] == 4 ? paeth(a, b, c) : 0;
      row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
  }

  px->clear();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &raw[stride * static_cast<std::size_t>(y)];
    for (const std::uint8_t* p = row + 1; p < row + stride; p += 4) px->push_back({p[0], p[1], p[2], p[3]});
  }
}

// Reads icon-SIZE.png, as readPng does.
void readIcon(int size, Icon* icon) {
  icon->size = size;
  readPng("icon-" + std::to_string(size) + ".png", size, size, &icon->px);
}

const int kIconSizes[] = {32, 48, 64, 128};

// The pile: red on top, blue below left, yellow below right; in fractions of the icon's size.
const struct {
  int colour;
  const char* name;
  double cx, cy;
} kIconBalls[] = {{1, "red", 0.5, 0.305}, {3, "blue", 0.275, 0.695}, {2, "yellow", 0.725, 0.695}};
constexpr double kIconBallRadius = 0.2345;

TEST(IconFiles, AreRgbaPngsOfTheirSizesWithValidChunksAndStream) {
  for (int size : kIconSizes) {
    SCOPED_TRACE("icon-" + std::to_string(size));
    Icon icon;
    readIcon(size, &icon);
    EXPECT_EQ(icon.px.size(), static_cast<std::size_t>(size * size));
  }
}

// The icons' pixels (CRC-32 of the decoded RGBA rows, top row first) as they were when the files
// were stored uncompressed: a change of the compression must leave every pixel as it was.
TEST(IconFiles, DecodeToThePixelsOfTheDrawing) {
  const struct {
    int size;
    std::uint32_t crc;
  } cases[] = {{32, 0x7c1ac052}, {48, 0x25736946},  {64, 0xf3bd6fef},
               {128, 0x4d139113}, {192, 0x4b52325e}, {512, 0x8725cca9}};
  for (const auto& c : cases) {
    SCOPED_TRACE("icon-" + std::to_string(c.size));
    Icon icon;
    ASSERT_NO_FATAL_FAILURE(readIcon(c.size, &icon));
    std::vector<std::uint8_t> rgba;
    for (const Rgba& p : icon.px) rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    EXPECT_EQ(crc32(rgba.data(), rgba.size()), c.crc);
  }
}

// The Windows icon resource holds the same drawing: 16, 32 and 48 px as 32-bit bitmaps whose
// mask is set where the pixel is clear, 256 px as a PNG.
TEST(IconFiles, WindowsIconHoldsFourSizesOfTheSameDrawing) {
  const std::vector<std::uint8_t> f = readAssetFile("icon.ico");
  ASSERT_GE(f.size(), 6u + 4 * 16);
  EXPECT_EQ(f[0] | f[1] << 8, 0);
  EXPECT_EQ(f[2] | f[3] << 8, 1) << "an icon";
  ASSERT_EQ(f[4] | f[5] << 8, 4) << "entries";
  const int sizes[] = {16, 32, 48, 256};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("entry " + std::to_string(sizes[i]));
    const std::uint8_t* e = &f[6 + 16 * static_cast<std::size_t>(i)];
    EXPECT_EQ(e[0], sizes[i] & 0xFF);
    EXPECT_EQ(e[1], sizes[i] & 0xFF);
    EXPECT_EQ(e[4] | e[5] << 8, 1) << "planes";
    EXPECT_EQ(e[6] | e[7] << 8, 32) << "bits per pixel";
    const std::uint32_t length = le32(e + 8), offset = le32(e + 12);
    ASSERT_LE(std::size_t{offset} + length, f.size());
    const std::uint8_t* d = &f[offset];
    if (sizes[i] == 256) {
      const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
      EXPECT_EQ(std::memcmp(d, signature, 8), 0) << "PNG signature";
      EXPECT_EQ(be32(d + 16), 256u) << "width";
      continue;
    }
    const int n = sizes[i], maskRow = (n + 31) / 32 * 4;
    ASSERT_EQ(length, 40u + 4u * n * n + static_cast<std::uint32_t>(maskRow * n));
    EXPECT_EQ(le32(d), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(le32(d + 4), static_cast<std::uint32_t>(n));
    EXPECT_EQ(le32(d + 8), static_cast<std::uint32_t>(2 * n)) << "colour and mask rows";
    Icon png;
    if (n != 16) readIcon(n, &png);
    int clear = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const std::uint8_t* p = d + 40 + 4 * ((n - 1 - y) * n + x);  // bottom row first
        const bool masked = d[40 + 4 * n * n + maskRow * (n - 1 - y) + x / 8] & (0x80 >> (x % 8));
        EXPECT_EQ(masked, p[3] == 0) << x << ", " << y;
        clear += p[3] == 0;
        if (n != 16) {
          const Rgba want = png.at(x, y);
          EXPECT_TRUE(p[2] == want.r && p[1] == want.g && p[0] == want.b && p[3] == want.a)
              << "pixel " << x << ", " << y << " differs from icon-" << n << ".png";
        }
      }
    EXPECT_GT(clear, 0) << "transparent corners";
    EXPECT_LT(clear, n * n / 2) << "the pile covers most of it";
  }
}

TEST(Icons, CornersAreTransparent) {
  for (int size : kIconSizes) {
    SCOPED_TRACE("icon-" + std::to_string(size));
    Icon icon;
    ASSERT_NO_FATAL_FAILURE(readIcon(size, &icon));
    for (int y : {0, size - 1})
      for (int x : {0, size - 1}) EXPECT_EQ(icon.at(x, y).a, 0) << x << ',' << y;
  }
}

// Mean colour, in Lab, of the pixels whose centres lie within r of (cx, cy).
template <class At>
Lab discMean(At at, double cx, double cy, double r) {
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy >= r * r) continue;
      const Colour c = at(x, y);
      sum[0] += toLinear(c.r);
      sum[1] += toLinear(c.g);
      sum[2] += toLinear(c.b);
      ++n;
    }
  for (double& s : sum) s /= n;
  return linearToLab(sum);
}

TEST(Icons, BubblesAreShadedLikeTheBubbleSheet) {
  const Picture& sheet = bubbles();
  ASSERT_TRUE(sheet.ok());
  constexpr double kInner = 0.8;  // of the radius: clear of the rim and of the balls in front
  for (int size : kIconSizes) {
    Icon icon;
    ASSERT_NO_FATAL_FAILURE(readIcon(size, &icon));
    for (const auto& b : kIconBalls) {
      SCOPED_TRACE("icon-" + std::to_string(size) + ", " + b.name);
      const Lab drawn = discMean(
          [&](int x, int y) {
            const Rgba p = icon.at(x, y);
            return Colour{p.r, p.g, p.b};
          },
          b.cx * size, b.cy * size, kInner * kIconBallRadius * size);
      const int k = b.colour - 1;
      const Lab game = discMean([&](int x, int y) { return sheet.at(32 * k + x, y); }, 16.0, 16.0, kInner * 14.0);
      EXPECT_LT(deltaE(drawn, game), 3.0) << "the game's ball, at the icon's scale";
    }
  }
}

TEST(Icons, AreOpaqueDiscsWithEdgesAntialiasedInAlpha) {
  for (int size : kIconSizes) {
    SCOPED_TRACE("icon-" + std::to_string(size));
    Icon icon;
    ASSERT_NO_FATAL_FAILURE(readIcon(size, &icon));
    int holes = 0, strays = 0, partial = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // how far the pixel centre lies outside the nearest ball (negative: inside)
        double outside = 1e9;
        for (const auto& b : kIconBalls)
          outside = std::min(outside, std::hypot(x + 0.5 - b.cx * size, y + 0.5 - b.cy * size) -
                                          kIconBallRadius * size);
        const std::uint8_t a = icon.at(x, y).a;
        // a pixel reaches 0.71 from its centre, so only those closer to an outline are cut
        if (outside < -0.75) holes += a != 255;
        else if (outside > 0.75) strays += a != 0;
        else partial += a != 0 && a != 255;
      }
    EXPECT_EQ(holes, 0) << "see-through pixels inside the bubbles";
    EXPECT_EQ(strays, 0) << "visible pixels off the bubbles";
    // a mask without anti-aliasing has none; the outline crosses about 4 x size pixels
    EXPECT_GT(partial, 2 * size) << "edges anti-aliased in alpha";
  }
}

// ---------------------------------------------------------------- sounds

struct RiffChunk {
  std::string id;
  std::uint32_t offset;  // of the payload
  std::uint32_t size;
};

// Walks the chunks of a RIFF WAVE file; fails the test if they do not tile the file.
std::vector<RiffChunk> riffChunks(const std::uint8_t* d, std::uint32_t n) {
  std::vector<RiffChunk> out;
  EXPECT_GE(n, 12u);
  if (n < 12) return out;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 4), "RIFF");
  EXPECT_EQ(le32(d + 4), n - 8) << "RIFF size";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 8), 4), "WAVE");
  std::uint32_t at = 12;
  while (at + 8 <= n) {
    const std::uint32_t size = le32(d + at + 4);
    const std::string id(reinterpret_cast<const char*>(d + at), 4);
    if (size > n - at - 8) {
      ADD_FAILURE() << "chunk '" << id << "' runs past the end of the file";
      return out;
    }
    out.push_back({id, at + 8, size});
    at += 8 + size + (size & 1);
  }
  EXPECT_EQ(at, n) << "chunks must end exactly at the end of the file";
  return out;
}

const RiffChunk* findChunk(const std::vector<RiffChunk>& chunks, const char* id) {
  for (const RiffChunk& c : chunks)
    if (c.id == id) return &c;
  return nullptr;
}

struct SoundCase {
  const char* name;
  const std::uint8_t* data;
  std::uint32_t size;
  std::uint32_t formatTag, channels, rate, bits, blockAlign;
};

const SoundCase kSounds[] = {
    {"choice.wav", sChoice, sChoice_size, 2, 1, 44100, 4, 1024},
    {"pung.wav", sPung, sPung_size, 1, 1, 16000, 16, 2},
    {"un.wav", sUn, sUn_size, 1, 1, 22050, 8, 1},
};

TEST(SoundFiles, FormatChunksDescribeTheirEncoding) {
  for (const SoundCase& s : kSounds) {
    SCOPED_TRACE(s.name);
    const auto chunks = riffChunks(s.data, s.size);
    const RiffChunk* fmt = findChunk(chunks, "fmt ");
    ASSERT_NE(fmt, nullptr);
    ASSERT_GE(fmt->size, 16u);
    const std::uint8_t* f = s.data + fmt->offset;
    EXPECT_EQ(le16(f), s.formatTag);
    EXPECT_EQ(le16(f + 2), s.channels);
    EXPECT_EQ(le32(f + 4), s.rate);
    EXPECT_EQ(le16(f + 12), s.blockAlign);
    EXPECT_EQ(le16(f + 14), s.bits);
    if (s.formatTag == 1) {
      EXPECT_EQ(le32(f + 8), s.rate * s.blockAlign) << "bytes per second";
    }
    ASSERT_NE(findChunk(chunks, "data"), nullptr);
  }
}

TEST(SoundFiles, PcmFilesHaveAPlainHeaderAndNeitherClipNorDrift) {
  const struct {
    const SoundCase& s;
    double fullScale;
  } cases[] = {{kSounds[1], 32768.0}, {kSounds[2], 128.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s.name);
    const std::uint8_t* d = c.s.data;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 12), 4), "fmt ");
    EXPECT_EQ(le32(d + 16), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 36), 4), "data");
    ASSERT_EQ(le32(d + 40), c.s.size - 44);
    std::vector<double> v;
    for (std::uint32_t i = 44; i < c.s.size; i += c.s.bits / 8)
      v.push_back(c.s.bits == 8 ? d[i] - 128.0 : sle16(d + i));
    double peak = 0, sum = 0;
    for (double x : v) {
      peak = std::max(peak, std::fabs(x));
      sum += x;
    }
    EXPECT_LT(peak, 0.95 * c.fullScale) << "clipping";
    EXPECT_GT(peak, 0.2 * c.fullScale) << "barely audible";
    EXPECT_LT(std::fabs(sum / v.size()), 0.005 * c.fullScale) << "DC offset";
    EXPECT_LE(std::fabs(v.front()), 0.01 * c.fullScale) << "click at the start";
    EXPECT_LE(std::fabs(v.back()), 0.01 * c.fullScale) << "click at the end";
  }
}

TEST(SoundFiles, AdpcmHeaderIsTheStandardMicrosoftOne) {
  const auto chunks = riffChunks(sChoice, sChoice_size);
  const RiffChunk* fmt = findChunk(chunks, "fmt ");
  ASSERT_NE(fmt, nullptr);
  ASSERT_EQ(fmt->size, 50u);
  const std::uint8_t* f = sChoice + fmt->offset;
  EXPECT_EQ(le16(f + 16), 32u) << "cbSize";
  EXPECT_EQ(le16(f + 18), 2036u) << "samples per block";
  ASSERT_EQ(le16(f + 20), 7u) << "coefficient pairs";
  const std::int32_t coeff[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(sle16(f + 22 + 4 * i), coeff[i][0]) << "pair " << i;
    EXPECT_EQ(sle16(f + 24 + 4 * i), coeff[i][1]) << "pair " << i;
  }
  const RiffChunk* fact = findChunk(chunks, "fact");
  const RiffChunk* data = findChunk(chunks, "data");
  ASSERT_NE(fact, nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(fact->size, 4u);
  EXPECT_EQ(data->size % 1024, 0u) << "data holds whole blocks only";
  EXPECT_EQ(le32(sChoice + fact->offset), data->size / 1024 * 2036) << "fact sample count";
  for (std::uint32_t b = 0; b < data->size / 1024; ++b) {
    const std::uint8_t* block = sChoice + data->offset + 1024 * b;
    EXPECT_LT(block[0], 7) << "predictor of block " << b;
    EXPECT_GE(le16(block + 1), 16u) << "delta of block " << b;
  }
}

TEST(SoundFiles, BothSdlLoadersReachTheSameWholeBlocks) {
  const auto chunks = riffChunks(sChoice, sChoice_size);
  ASSERT_FALSE(chunks.empty());
  // The classic loader skips only fact/LIST/bext/JUNK before fmt, then anything up to the
  // first data chunk, whose payload it must read in full.
  std::size_t i = 0;
  while (i < chunks.size() &&
         (chunks[i].id == "fact" || chunks[i].id == "LIST" || chunks[i].id == "bext" || chunks[i].id == "JUNK"))
    ++i;
  ASSERT_LT(i, chunks.size());
  ASSERT_EQ(chunks[i].id, "fmt ") << "the classic loader needs fmt first";
  while (i < chunks.size() && chunks[i].id != "data") ++i;
  ASSERT_LT(i, chunks.size());
  const RiffChunk& classic = chunks[i];
  EXPECT_LE(classic.offset + classic.size, sChoice_size) << "data chunk must be complete";
  // The newer loader takes the first fmt and the first data chunk within the RIFF size.
  const RiffChunk* modern = findChunk(chunks, "data");
  ASSERT_NE(modern, nullptr);
  EXPECT_EQ(modern->offset, classic.offset);
  // Both drop a trailing partial block; there is none, so no sample depends on that choice.
  EXPECT_EQ(classic.size % 1024, 0u);
  EXPECT_GE(classic.size / 1024, 1u);
  // Whatever follows the data is padding neither loader decodes.
  for (std::size_t j = i + 1; j < chunks.size(); ++j)
    EXPECT_TRUE(chunks[j].id == "JUNK" || chunks[j].id == "LIST") << chunks[j].id;
}

TEST(SoundFiles, DecodeThroughTheMixerAsCleanShortSounds) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  ASSERT_EQ(format, AUDIO_S16LSB);
  ASSERT_GE(channels, 1);
  const struct {
    const SoundCase& s;
    std::uint32_t sourceFrames;
    bool exactRateStep;  // a power-of-two rate change, which every SDL 1.2 resamples
  } cases[] = {
      {kSounds[0], 3 * 2036, true},
      {kSounds[1], (6514 - 44) / 2, false},
      {kSounds[2], 1080 - 44, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s.name);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(c.s.data, static_cast<int>(c.s.size)), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    ASSERT_GT(chunk->alen, 0u);
    const auto* v = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t n = chunk->alen / 2, frames = n / static_cast<std::size_t>(channels);
    const double resampled = static_cast<double>(c.sourceFrames) * rate / c.s.rate;
    const double slack = resampled * 0.02 + 8;
    if (c.exactRateStep) {
      EXPECT_NEAR(static_cast<double>(frames), resampled, slack) << "length";
    } else {
      // classic SDL 1.2.15 leaves other rate ratios unconverted
      EXPECT_TRUE(std::fabs(frames - resampled) <= slack || std::fabs(frames - 1.0 * c.sourceFrames) <= slack)
          << "length " << frames << " frames";
    }
    int peak = 0;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      peak = std::max(peak, std::abs(int{v[i]}));
      sum += v[i];
    }
    EXPECT_LT(peak, 31000) << "clipping";
    EXPECT_GT(peak, 4000) << "barely audible";
    EXPECT_LT(std::fabs(sum / n), 160.0) << "DC offset";
    for (int ch = 0; ch < channels; ++ch) EXPECT_LT(std::abs(int{v[ch]}), 400) << "starts with a click";
    // the last 2 ms are silence: the sound fades out before the data ends
    const std::size_t tail = std::min(n, static_cast<std::size_t>(rate / 500 * channels));
    int tailPeak = 0;
    for (std::size_t i = n - tail; i < n; ++i) tailPeak = std::max(tailPeak, std::abs(int{v[i]}));
    EXPECT_LT(tailPeak, 800) << "still sounding when the data ends";
    Mix_FreeChunk(chunk);
  }
}

// ---------------------------------------------------------------- the PortMaster cover

// PortMaster's cover: 640 x 480, opaque, under the 100 KB its reviewers ask for, and the game
// in play as the game draws it at 2x: outside the band with the name, every 2 x 2 block is one
// colour and every cell one the sheets draw (background, maybe the selection tile, maybe a
// bubble, maybe the cursor frame), with the cursor on one cell and a selection under it.
TEST(CoverFile, IsTheGameInPlayFromItsOwnSheetsAt2x) {
  EXPECT_LT(readAssetFile("cover.png").size(), 100000u);
  std::vector<Rgba> px;
  ASSERT_NO_FATAL_FAILURE(readPng("cover.png", 640, 480, &px));
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 640 + x)]; };
  int clear = 0;
  for (const Rgba& p : px) clear += p.a != 255;
  EXPECT_EQ(clear, 0) << "pixels not opaque";
  const int bandTop = 176, bandBottom = 272;  // the name's band, in cover pixels
  int blurred = 0;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2) {
      if (y + 1 >= bandTop && y < bandBottom) continue;
      const Rgba p = at(x, y);
      for (const Rgba q : {at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)})
        blurred += q.r != p.r || q.g != p.g || q.b != p.b;
    }
  EXPECT_EQ(blurred, 0) << "pixels that differ from their 2 x 2 block";

  // A cell as the game draws it: each layer's pixel where it is not the key.
  const auto cellPixel = [&](int c, int r, int colour, bool sel, bool cursor, int x, int y) {
    Colour v = tiles().at(32 * ((c + r) % 2) + x, y);
    if (colour != 0) {
      if (sel && !isKey(tiles().at(96 + x, y))) v = tiles().at(96 + x, y);
      if (!isKey(bubbles().at(32 * (colour - 1) + x, y))) v = bubbles().at(32 * (colour - 1) + x, y);
    }
    if (cursor && !isKey(tiles().at(64 + x, y))) v = tiles().at(64 + x, y);
    return v;
  };
  int cursors = 0, selectedCells = 0;
  for (int r = 0; r < 7; ++r) {
    const int top = 2 * (32 * r + 16);
    if (top + 64 > bandTop && top < bandBottom) continue;
    for (int c = 0; c < 10; ++c) {
      bool found = false;
      for (int colour = 0; colour <= 5 && !found; ++colour)
        for (int sel = 0; sel < 2 && !found; ++sel)
          for (int cursor = 0; cursor < 2 && !found; ++cursor) {
            bool same = true;
            for (int y = 0; y < 32 && same; ++y)
              for (int x = 0; x < 32 && same; ++x) {
                const Rgba p = at(2 * (32 * c + x), top + 2 * y);
                same = Colour{p.r, p.g, p.b} == cellPixel(c, r, colour, sel != 0, cursor != 0, x, y);
              }
            if (same) {
              found = true;
              cursors += cursor;
              selectedCells += sel != 0 && colour != 0;
            }
          }
      EXPECT_TRUE(found) << "cell (" << c << ", " << r << ") is none the game draws";
    }
  }
  EXPECT_EQ(cursors, 1);
  EXPECT_GE(selectedCells, 2);
}

}  // namespace
