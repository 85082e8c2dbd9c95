// Writes sheets as the plain BMP files the game decodes. The fourth byte of a 32-bit pixel
// stays 0, so the loader treats the sheet as opaque and only the colour key cuts it.
#include "bmp.h"

namespace assetgen {
namespace {

// The game blits at 16 bits per pixel, where every colour within the 5-6-5 step of the key
// becomes the key; artwork must never land there.
void guardKey(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (r < 8 && g >= 252 && b < 8) g = 244;
}

}  // namespace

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

}  // namespace assetgen
