// RIFF WAVE containers around the samples, laid out so that both SDL 1.2 loaders the game
// meets (classic 1.2.15 and the desktop compatibility library) read them the same way.
#include "wav.h"

#include <cmath>

#include "adpcm.h"

namespace assetgen {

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

Bytes encodeAdpcmWav(const std::vector<double>& sound, std::uint32_t rate, std::uint32_t blocks,
                     std::uint32_t fileSize) {
  const Bytes data = encodeAdpcm(sound, blocks);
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
  put32(b, (rate * kAdpcmBlockAlign + kAdpcmSamplesPerBlock / 2) / kAdpcmSamplesPerBlock);
  put16(b, kAdpcmBlockAlign);
  put16(b, 4);
  put16(b, 32);
  put16(b, kAdpcmSamplesPerBlock);
  put16(b, 7);
  for (const auto& c : kAdpcmCoeff) {
    put16(b, static_cast<std::uint16_t>(c[0]));
    put16(b, static_cast<std::uint16_t>(c[1]));
  }
  putTag(b, "fact");
  put32(b, 4);
  put32(b, blocks * kAdpcmSamplesPerBlock);
  putTag(b, "data");
  put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  putTag(b, "JUNK");
  put32(b, junk);
  b.resize(b.size() + junk, 0);
  return b;
}

}  // namespace assetgen
