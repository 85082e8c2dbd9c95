// The game's three sounds, synthesised as samples in -1..1 at the given rate; n samples long.
#ifndef ASSETGEN_SOUNDS_H
#define ASSETGEN_SOUNDS_H

#include <cstddef>
#include <vector>

namespace assetgen {

std::vector<double> synthChoice(std::size_t n, double rate);  // choice.wav: select
std::vector<double> synthPung(std::size_t n, double rate);    // pung.wav: pop
std::vector<double> synthUn(std::size_t n, double rate);      // un.wav: cancel

}  // namespace assetgen

#endif
