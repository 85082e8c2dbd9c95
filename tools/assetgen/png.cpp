// A PNG is the signature and three chunks (IHDR, IDAT, IEND), each with a CRC-32 over its
// type and data. The image data is a zlib stream of the filtered rows ending with their
// Adler-32, compressed by the generator's own deflate.
#include "png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "deflate.h"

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

Bytes zlibStream(const Bytes& raw, Effort effort) {
  Bytes z = {0x78, 0xda};  // deflate, 32 KiB window, no dictionary, best compression; a multiple of 31
  const Bytes d = deflate(raw, effort);
  z.insert(z.end(), d.begin(), d.end());
  putBe32(z, adler32(raw));
  return z;
}

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// A row under filter 0 (none), 1 (sub), 2 (up), 3 (average) or 4 (Paeth), four bytes a pixel.
Bytes filtered(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, int type) {
  Bytes f(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0,
              c = i >= 4 && above ? above[i - 4] : 0;
    const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
    f[i] = static_cast<std::uint8_t>(row[i] - predicted);
  }
  return f;
}

long cost(const Bytes& f) {
  long sum = 0;
  for (std::uint8_t v : f) sum += v < 128 ? v : 256 - v;
  return sum;
}

// The rows, each behind its filter byte: with one filter throughout (0..4), or with kEachRow
// the filter that leaves that row the smallest differences.
constexpr int kEachRow = -1;

Bytes filteredRows(const RgbaImage& img, int filter) {
  const std::size_t rowBytes = static_cast<std::size_t>(img.w) * 4;
  Bytes raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(img.h));
  for (int y = 0; y < img.h; ++y) {
    const std::uint8_t* row = &img.px[rowBytes * static_cast<std::size_t>(y)];
    const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
    int bestType = filter == kEachRow ? 0 : filter;
    Bytes best = filtered(row, above, rowBytes, bestType);
    if (filter == kEachRow) {
      for (int type = 1; type <= 4; ++type) {
        Bytes f = filtered(row, above, rowBytes, type);
        if (cost(f) < cost(best)) {
          best = std::move(f);
          bestType = type;
        }
      }
    }
    raw.push_back(static_cast<std::uint8_t>(bestType));
    raw.insert(raw.end(), best.begin(), best.end());
  }
  return raw;
}

}  // namespace

Bytes encodePng(const RgbaImage& img, Effort effort) {
  // Whichever filtering the lazy parse compresses smallest (on a tie the first of them), then
  // compressed with the effort asked for.
  Bytes rows;
  std::size_t smallest = 0;
  for (int filter : {kEachRow, 0, 1, 2, 3, 4}) {
    Bytes f = filteredRows(img, filter);
    const std::size_t size = zlibStream(f, Effort::kLazy).size();
    if (rows.empty() || size < smallest) {
      rows = std::move(f);
      smallest = size;
    }
  }
  const Bytes idat = zlibStream(rows, effort);

  Bytes header;
  putBe32(header, static_cast<std::uint32_t>(img.w));
  putBe32(header, static_cast<std::uint32_t>(img.h));
  header.push_back(8);  // bits per channel
  header.push_back(6);  // colour type: RGBA
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filtering, each row's own
  header.push_back(0);  // not interlaced

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", idat);
  putChunk(out, "IEND", Bytes());
  return out;
}

}  // namespace assetgen
