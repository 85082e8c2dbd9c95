#include "ico.h"

#include <cstddef>

namespace assetgen {
namespace {

// A bitmap entry: its header says twice the height, for the colour rows and the mask's, both
// bottom row first; the mask is set where the pixel is fully transparent.
Bytes bitmapEntry(const RgbaImage& img) {
  Bytes b;
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(img.w));
  put32(b, static_cast<std::uint32_t>(img.h * 2));
  put16(b, 1);   // planes
  put16(b, 32);  // bits per pixel
  put32(b, 0);   // no compression
  const int maskRow = (img.w + 31) / 32 * 4;
  put32(b, static_cast<std::uint32_t>(img.w * img.h * 4 + maskRow * img.h));
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  for (int y = img.h - 1; y >= 0; --y)
    for (int x = 0; x < img.w; ++x) {
      const std::uint8_t* p = &img.px[static_cast<std::size_t>((y * img.w + x) * 4)];
      b.push_back(p[2]);
      b.push_back(p[1]);
      b.push_back(p[0]);
      b.push_back(p[3]);
    }
  for (int y = img.h - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(maskRow), 0);
    for (int x = 0; x < img.w; ++x)
      if (img.px[static_cast<std::size_t>((y * img.w + x) * 4 + 3)] == 0)
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

}  // namespace

Bytes encodeIco(const std::vector<RgbaImage>& images) {
  std::vector<Bytes> entries;
  for (const RgbaImage& img : images) entries.push_back(img.w >= 256 ? encodePng(img) : bitmapEntry(img));
  Bytes b;
  put16(b, 0);
  put16(b, 1);  // an icon, not a cursor
  put16(b, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    b.push_back(static_cast<std::uint8_t>(images[i].w & 0xFF));  // 0 stands for 256
    b.push_back(static_cast<std::uint8_t>(images[i].h & 0xFF));
    b.push_back(0);  // no palette
    b.push_back(0);
    put16(b, 1);   // planes
    put16(b, 32);  // bits per pixel
    put32(b, static_cast<std::uint32_t>(entries[i].size()));
    put32(b, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
  return b;
}

}  // namespace assetgen
