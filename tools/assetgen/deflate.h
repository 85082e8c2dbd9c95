// The generator's deflate compressor for its PNG files: matches found through hash chains, taken
// with one step of lazy evaluation or along the cheapest path under the codes they would get,
// then each block coded with Huffman codes of its own (or the fixed codes, or stored, whichever
// is smallest). Deterministic: the same bytes in, the same bytes out, whatever the machine.
#ifndef ASSETGEN_DEFLATE_H
#define ASSETGEN_DEFLATE_H

#include "bytes.h"

namespace assetgen {

// How hard the compressor looks: the lazy parse alone, or then also the cheapest parse under
// the codes of the one before, a few rounds, which takes ten times as long.
enum class Effort { kLazy, kCheapest };

// The raw deflate stream (RFC 1951) of the bytes, without a zlib header or checksum.
Bytes deflate(const Bytes& raw, Effort effort);

}  // namespace assetgen

#endif
