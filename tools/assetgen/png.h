// The PNG writer for the icons: 8-bit RGBA in one IDAT chunk, so no compression library is
// needed and the bytes never depend on one: stored deflate blocks, or (for the large icon inside
// the Windows executable) the generator's own deflate.
#ifndef ASSETGEN_PNG_H
#define ASSETGEN_PNG_H

#include <cstdint>
#include <vector>

#include "bytes.h"

namespace assetgen {

// Pixels top row first, four bytes each: red, green, blue and (straight, not premultiplied)
// alpha.
struct RgbaImage {
  int w, h;
  std::vector<std::uint8_t> px;
};

enum PngPacking { kPngStored, kPngCompressed };

Bytes encodePng(const RgbaImage& img, PngPacking packing = kPngStored);

}  // namespace assetgen

#endif
