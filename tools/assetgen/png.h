// The PNG writer for the icons: 8-bit RGBA in one IDAT chunk, compressed by the generator's own
// deflate, so no compression library is needed and the bytes never depend on one.
#ifndef ASSETGEN_PNG_H
#define ASSETGEN_PNG_H

#include <cstdint>
#include <vector>

#include "bytes.h"
#include "deflate.h"

namespace assetgen {

// Pixels top row first, four bytes each: red, green, blue and (straight, not premultiplied)
// alpha.
struct RgbaImage {
  int w, h;
  std::vector<std::uint8_t> px;
};

// The lazy parse for the icons the installed packages carry, whose bytes stay as they were; the
// cheapest parse, ten times slower, for the browser's install icons, which a player downloads.
Bytes encodePng(const RgbaImage& img, Effort effort = Effort::kLazy);

}  // namespace assetgen

#endif
