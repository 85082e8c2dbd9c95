// A PNG is the signature and three chunks (IHDR, IDAT, IEND), each with a CRC-32 over its
// type and data. The image data is a zlib stream of unfiltered rows cut into stored blocks of
// at most 65535 bytes, ending with the Adler-32 of the rows.
#include "png.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace assetgen {
namespace {

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::uint32_t adler32(const Bytes& b) {
  std::uint32_t s1 = 1, s2 = 0;
  for (std::uint8_t v : b) {
    s1 = (s1 + v) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  return s2 << 16 | s1;
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  putTag(out, type);
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(out.data() + start, out.size() - start));
}

Bytes zlibStored(const Bytes& raw) {
  constexpr std::size_t kMaxBlock = 65535;
  Bytes z = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary; a multiple of 31
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kMaxBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
    put16(z, static_cast<std::uint32_t>(n));
    put16(z, static_cast<std::uint32_t>(~n & 0xffff));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  putBe32(z, adler32(raw));
  return z;
}

}  // namespace

Bytes encodePng(const RgbaImage& img) {
  const std::size_t rowBytes = static_cast<std::size_t>(img.w) * 4;
  Bytes raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(img.h));
  for (int y = 0; y < img.h; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = img.px.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }

  Bytes header;
  putBe32(header, static_cast<std::uint32_t>(img.w));
  putBe32(header, static_cast<std::uint32_t>(img.h));
  header.push_back(8);  // bits per channel
  header.push_back(6);  // colour type: RGBA
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filtering (every row uses none)
  header.push_back(0);  // not interlaced

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", zlibStored(raw));
  putChunk(out, "IEND", Bytes());
  return out;
}

}  // namespace assetgen
