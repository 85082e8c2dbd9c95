// A small deflate compressor for the one image that would be too large stored: one block of
// the fixed Huffman codes, with matches found greedily through hash chains. Deterministic: the
// same bytes in, the same bytes out, whatever the machine.
#ifndef ASSETGEN_DEFLATE_H
#define ASSETGEN_DEFLATE_H

#include "bytes.h"

namespace assetgen {

// The raw deflate stream (RFC 1951) of the bytes, without a zlib header or checksum.
Bytes deflateFixed(const Bytes& raw);

}  // namespace assetgen

#endif
