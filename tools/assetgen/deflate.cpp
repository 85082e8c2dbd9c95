/*
 * Walks the input once, comparing each position with earlier ones of equal three-byte hash, and
 * sends either a literal or a length and distance pair through one BitWriter. The hash tables and
 * the writer live for a single call, so nothing carries over to the next. The writer holds back an
 * unfinished byte, so the stream is complete only after the end-of-block symbol and a last flush.
 */
#include "deflate.h"

#include <cstddef>
#include <vector>

namespace assetgen {
namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kChain = 128;  // candidates tried per position
constexpr int kHashBits = 15;

// The base values and extra bits of the length codes 257..285 and the distance codes 0..29.
const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                           33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  // Extra bits and block headers: least significant bit first.
  void bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) put((value >> i) & 1);
  }
  // Huffman codes: most significant bit first.
  void code(std::uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i) put((value >> i) & 1);
  }
  void flush() {
    // Unused high bits of the last byte stay zero; on a byte boundary nothing is added.
    if (used_ != 0) out_.push_back(static_cast<std::uint8_t>(acc_));
    acc_ = used_ = 0;
  }

 private:
  void put(std::uint32_t bit) {
    acc_ |= bit << used_;
    if (++used_ == 8) flush();
  }
  Bytes& out_;
  std::uint32_t acc_ = 0;
  int used_ = 0;
};

// The fixed code has four ranges of symbols with their own lengths: 65 is sent as 0x71 in 8 bits,
// 256 as seven zero bits.
void literal(BitWriter& w, int symbol) {
  if (symbol < 144) w.code(0x30 + symbol, 8);
  else if (symbol < 256) w.code(0x190 + symbol - 144, 9);
  else if (symbol < 280) w.code(symbol - 256, 7);
  else w.code(0xC0 + symbol - 280, 8);
}

// Needs length 3..258 and distance 1..32768, or the searches run off the tables. Length 20 takes
// base 19, symbol 269 and extra value 1 in 2 bits; distance 100 takes base 97, code 13 and extra
// value 3 in 5 bits.
void match(BitWriter& w, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  literal(w, 257 + l);
  w.bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.code(static_cast<std::uint32_t>(d), 5);
  w.bits(static_cast<std::uint32_t>(distance - kDistBase[d]), kDistExtra[d]);
}

// Reads three bytes from i, so callers check the range first. Collisions do no harm because
// candidates are compared byte by byte.
std::uint32_t hash3(const Bytes& b, std::size_t i) {
  const std::uint32_t v = b[i] | b[i + 1] << 8 | b[i + 2] << 16;
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

Bytes deflateFixed(const Bytes& raw) {
  Bytes out;
  BitWriter w(out);
  w.bits(1, 1);  // BFINAL
  w.bits(1, 2);  // BTYPE 01: fixed Huffman codes
  // head holds the newest position for each hash and prev the one before it; -1 ends a chain.
  std::vector<int> head(std::size_t{1} << kHashBits, -1);
  std::vector<int> prev(raw.size(), -1);
  const std::size_t n = raw.size();
  auto insert = [&](std::size_t i) {
    if (i + kMinMatch > n) return;
    const std::uint32_t h = hash3(raw, i);
    prev[i] = head[h];
    head[h] = static_cast<int>(i);
  };
  std::size_t i = 0;
  while (i < n) {
    int bestLength = 0, bestDistance = 0;
    if (i + kMinMatch <= n) {
      int candidate = head[hash3(raw, i)];
      for (int tries = 0; candidate >= 0 && tries < kChain; ++tries) {
        const std::size_t c = static_cast<std::size_t>(candidate);
        // Chains run from newest to oldest, so everything further along is out of reach too.
        if (i - c > kWindow) break;
        int length = 0;
        while (length < kMaxMatch && i + length < n && raw[c + length] == raw[i + length]) ++length;
        // On equal lengths the earlier find stays, which is the nearer one and never needs more
        // distance bits.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = static_cast<int>(i - c);
          if (length == kMaxMatch) break;
        }
        candidate = prev[c];
      }
    }
    if (bestLength >= kMinMatch) {
      match(w, bestLength, bestDistance);
      // Covered positions are entered too, so later matches can start inside this one.
      for (int k = 0; k < bestLength; ++k) insert(i + k);
      i += static_cast<std::size_t>(bestLength);
    } else {
      literal(w, raw[i]);
      insert(i);
      ++i;
    }
  }
  // Needed even for empty input, which yields just the two bytes 3 and 0.
  literal(w, 256);  // end of block
  w.flush();
  return out;
}

}  // namespace assetgen
