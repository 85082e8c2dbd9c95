// The WAV writers for the game's three sounds.
#ifndef ASSETGEN_WAV_H
#define ASSETGEN_WAV_H

#include <cstdint>
#include <vector>

#include "bytes.h"

namespace assetgen {

// Mono PCM of 8 or 16 bits from samples in -1..1: the plain 44-byte header, then the data.
Bytes encodePcmWav(const std::vector<double>& s, std::uint32_t rate, int bits);

// Mono Microsoft ADPCM of the given number of 1024-byte blocks, padded with a JUNK chunk to
// fileSize bytes.
Bytes encodeAdpcmWav(const std::vector<double>& sound, std::uint32_t rate, std::uint32_t blocks,
                     std::uint32_t fileSize);

}  // namespace assetgen

#endif
