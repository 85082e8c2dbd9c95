// Field packing and file output shared by the BMP, WAV and PNG writers.
#include "bytes.h"

#include <cstdio>

namespace assetgen {

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(Bytes& b, std::uint32_t v) {
  // The low half goes first, so 54 becomes the bytes 54, 0, 0, 0.
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

void putBe32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

void putTag(Bytes& b, const char* tag) {
  // Exactly four bytes are read, so a shorter tag would be overrun; the terminator is not written.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

bool writeFile(const std::string& path, const Bytes& b) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  // The result is kept rather than returned at once so that the file is closed even after a short
  // write; fclose can itself fail when it writes out buffered data.
  const bool written = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "assetgen: error writing %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace assetgen
