// Each block is encoded with every predictor and a range of starting step sizes, replaying
// the decoder exactly, and the one with the least squared error is kept.
#include "adpcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace assetgen {
namespace {

// Packs sound into fixed-size blocks of 4-bit codes. encodeAdpcm converts the samples to 16 bits,
// has encodeBlock try each setting on a block, and writes the winner as a 7-byte header followed
// by its nibbles in pairs. Blocks are independent, as each restarts from two samples stored whole
// in its header.
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};

struct BlockCode {
  // Negative means no candidate yet, so the first one tried is taken.
  std::int64_t error = -1;
  int predictor = 0;
  int delta = 0;
  std::vector<std::uint8_t> nibbles;
};

// Encodes one block the way the decoder will replay it, choosing each nibble greedily.
BlockCode encodeBlock(const std::int16_t* x, int predictor, int delta0) {
  BlockCode code;
  code.predictor = predictor;
  code.delta = delta0;
  code.error = 0;
  std::int32_t s1 = x[1], s2 = x[0];
  std::int32_t delta = delta0;
  const std::int32_t c1 = kAdpcmCoeff[predictor][0], c2 = kAdpcmCoeff[predictor][1];
  for (std::uint32_t i = 2; i < kAdpcmSamplesPerBlock; ++i) {
    const std::int32_t predicted = (s1 * c1 + s2 * c2) / 256;
    int bestNibble = 0;
    std::int32_t bestValue = 0;
    std::int64_t bestErr = -1;
    for (int n = 0; n < 16; ++n) {
      // Nibbles are two's complement: 7 stays 7, 8 means -8 and 15 means -1.
      const int signedN = n >= 8 ? n - 16 : n;
      std::int32_t v = predicted + delta * signedN;
      v = std::clamp<std::int32_t>(v, -32768, 32767);
      const std::int64_t e = static_cast<std::int64_t>(v - x[i]) * (v - x[i]);
      if (bestErr < 0 || e < bestErr) {
        bestErr = e;
        bestNibble = n;
        bestValue = v;
      }
    }
    code.error += bestErr;
    code.nibbles.push_back(static_cast<std::uint8_t>(bestNibble));
    // Factors are in 256ths: from 100, nibble 0 gives 89 and nibble 8 gives 300.
    delta = std::max<std::int32_t>(16, delta * kAdaptation[bestNibble] / 256);
    // Half the maximum makes this candidate lose yet leaves room for the errors still to be added.
    if (delta > 32767) code.error = INT64_MAX / 2;  // would overflow the 16-bit decoders
    s2 = s1;
    // The decoded value, not x[i], because the decoder predicts from its own output.
    s1 = bestValue;
  }
  return code;
}

}  // namespace

Bytes encodeAdpcm(const std::vector<double>& sound, std::uint32_t blocks) {
  std::vector<std::int16_t> pcm(blocks * kAdpcmSamplesPerBlock, 0);
  // Rounds to nearest, so 0.5 becomes 16384. A short sound is padded with silence, a long one cut.
  for (std::size_t i = 0; i < pcm.size() && i < sound.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::floor(sound[i] * 32767.0 + 0.5));

  Bytes data;
  for (std::uint32_t blk = 0; blk < blocks; ++blk) {
    const std::int16_t* x = pcm.data() + blk * kAdpcmSamplesPerBlock;
    BlockCode best;
    // The steps run 16, 24, 36, 54 up to 3079: 14 steps, 98 encodings a block.
    for (int pr = 0; pr < 7; ++pr)
      for (int d0 = 16; d0 <= 4096; d0 = d0 * 3 / 2) {
        BlockCode c = encodeBlock(x, pr, d0);
        if (best.error < 0 || c.error < best.error) best = std::move(c);
      }
    data.push_back(static_cast<std::uint8_t>(best.predictor));
    put16(data, static_cast<std::uint32_t>(best.delta));
    put16(data, static_cast<std::uint16_t>(x[1]));
    put16(data, static_cast<std::uint16_t>(x[0]));
    // The earlier sample takes the high nibble; the count must be even.
    for (std::size_t i = 0; i < best.nibbles.size(); i += 2)
      data.push_back(static_cast<std::uint8_t>(best.nibbles[i] << 4 | best.nibbles[i + 1]));
  }
  return data;
}

}  // namespace assetgen
