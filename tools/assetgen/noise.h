// Deterministic noise: the same numbers on every machine and every run, unlike the standard
// library's random engines and distributions, whose output may change between versions.
#ifndef ASSETGEN_NOISE_H
#define ASSETGEN_NOISE_H

#include <cstdint>

namespace assetgen {

// Smooth value noise in [0, 1), one lattice point per unit; seed picks the pattern.
double valueNoise(double x, double y, std::uint32_t seed);

// Small xorshift generator for the sounds' noise bursts.
struct XorShift {
  std::uint32_t s;
  explicit XorShift(std::uint32_t seed) : s(seed) {}
  double next() {  // uniform in [-1, 1)
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s >> 8) * (2.0 / 16777216.0) - 1.0;
  }
};

}  // namespace assetgen

#endif
