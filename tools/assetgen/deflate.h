// The generator's deflate compressor for its PNG files: matches found through hash chains with
// one step of lazy evaluation, then each block coded with Huffman codes of its own (or the fixed
// codes, or stored, whichever is smallest). Deterministic: the same bytes in, the same bytes
// out, whatever the machine.
#ifndef ASSETGEN_DEFLATE_H
#define ASSETGEN_DEFLATE_H

#include "bytes.h"

namespace assetgen {

// The raw deflate stream (RFC 1951) of the bytes, without a zlib header or checksum.
Bytes deflate(const Bytes& raw);

}  // namespace assetgen

#endif
