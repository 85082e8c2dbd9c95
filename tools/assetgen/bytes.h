// Byte buffers for the file writers: little-endian fields (BMP, WAV), big-endian ones (PNG),
// four-letter tags, and writing a finished buffer to disk.
#ifndef ASSETGEN_BYTES_H
#define ASSETGEN_BYTES_H

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v);  // low 16 bits, little-endian
void put32(Bytes& b, std::uint32_t v);  // little-endian
void putBe32(Bytes& b, std::uint32_t v);
void putTag(Bytes& b, const char* tag);  // its first four characters

// Writes b to path; reports a failure on stderr and returns false.
bool writeFile(const std::string& path, const Bytes& b);

}  // namespace assetgen

#endif
