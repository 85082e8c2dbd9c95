// Each sound is a swept tone under a raised-cosine envelope; its mean is taken out so the
// mixer's output neither clicks nor drifts.
#include "sounds.h"

#include <cmath>

#include "canvas.h"
#include "noise.h"

namespace assetgen {
namespace {

// Removes the mean with a Hann-shaped correction so the ends stay at exactly zero.
void removeDc(std::vector<double>& s) {
  const std::size_t n = s.size();
  double sum = 0, wsum = 0;
  std::vector<double> w(n);
  for (std::size_t i = 0; i < n; ++i) {
    w[i] = 0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / n);
    sum += s[i];
    wsum += w[i];
  }
  const double m = sum / wsum;
  for (std::size_t i = 0; i < n; ++i) s[i] -= m * w[i];
}

// Raised-cosine fades at both ends of the audible part.
double fade(double t, double attack, double end, double release) {
  if (t < 0 || t >= end) return 0;
  double g = 1;
  if (t < attack) g *= 0.5 - 0.5 * std::cos(kPi * t / attack);
  if (t > end - release) g *= 0.5 + 0.5 * std::cos(kPi * (t - (end - release)) / release);
  return g;
}

}  // namespace

// A soft, bright blip: a short upward glide with a quiet octave on top.
std::vector<double> synthChoice(std::size_t n, double rate) {
  std::vector<double> s(n, 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = 1320.0 + 440.0 * (1 - std::exp(-t / 0.012));
    phase += 2 * kPi * f / rate;
    const double env = fade(t, 0.004, 0.115, 0.05) * std::exp(-t / 0.05);
    s[i] = 0.42 * env * (std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase));
  }
  removeDc(s);
  return s;
}

// A short pop: a falling tone with a tiny breath of noise at the start.
std::vector<double> synthPung(std::size_t n, double rate) {
  std::vector<double> s(n, 0.0);
  XorShift noise(0x5eed1234u);
  double phase = 0, lp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = 210.0 + 820.0 * std::exp(-t / 0.02);
    phase += 2 * kPi * f / rate;
    const double env = fade(t, 0.0015, 0.19, 0.08) * std::exp(-t / 0.05);
    lp += 0.35 * (noise.next() - lp);
    const double burst = fade(t, 0.0005, 0.012, 0.008) * lp;
    s[i] = 0.62 * env * std::sin(phase) + 0.3 * burst;
  }
  removeDc(s);
  return s;
}

// A low, dry click for cancelling.
std::vector<double> synthUn(std::size_t n, double rate) {
  std::vector<double> s(n, 0.0);
  double phase = 0, phase2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double f = 95.0 + 90.0 * std::exp(-t / 0.01);
    phase += 2 * kPi * f / rate;
    phase2 += 2 * kPi * 900.0 / rate;
    const double env = fade(t, 0.0012, 0.044, 0.02) * std::exp(-t / 0.014);
    const double tick = fade(t, 0.0004, 0.004, 0.003);
    s[i] = 0.6 * env * std::sin(phase) + 0.12 * tick * std::sin(phase2);
  }
  removeDc(s);
  return s;
}

}  // namespace assetgen
