// The Microsoft ADPCM encoder (mono, 4 bits a sample) for the select sound.
#ifndef ASSETGEN_ADPCM_H
#define ASSETGEN_ADPCM_H

#include <cstdint>
#include <vector>

#include "bytes.h"

namespace assetgen {

inline constexpr std::uint32_t kAdpcmBlockAlign = 1024;
inline constexpr std::uint32_t kAdpcmSamplesPerBlock = 2036;  // 2 in the header + 2 per data byte
// The standard predictor coefficient pairs, which the WAV header repeats.
inline constexpr int kAdpcmCoeff[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                                          {240, 0}, {460, -208}, {392, -232}};

// Encodes the first blocks * kAdpcmSamplesPerBlock samples of sound (-1..1, zero-padded) as
// that many whole blocks.
Bytes encodeAdpcm(const std::vector<double>& sound, std::uint32_t blocks);

}  // namespace assetgen

#endif
