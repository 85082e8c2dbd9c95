#include "deflate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

namespace assetgen {
namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kChain = 4096;       // candidates tried per position
constexpr int kNiceMatch = 258;    // a match this long is taken without looking further
constexpr int kFarForThree = 4096; // a three-byte match further back costs more than literals
constexpr int kHashBits = 15;
constexpr std::size_t kBlockSymbols = 16384;
constexpr int kCheapestPasses = 4;  // rounds of the cheapest parse, each under the codes of the last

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
// The order in which a dynamic block's header gives the code lengths' own code lengths.
const int kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Writes bits into out, or with no out only counts them, which is how blocks are weighed.
class BitWriter {
 public:
  explicit BitWriter(Bytes* out) : out_(out) {}
  // Extra bits and block headers: least significant bit first.
  void bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) put((value >> i) & 1);
  }
  // Huffman codes: most significant bit first.
  void code(std::uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i) put((value >> i) & 1);
  }
  void alignToByte() {
    while (count_ % 8 != 0) put(0);
  }
  std::uint64_t count() const { return count_; }

 private:
  void put(std::uint32_t bit) {
    ++count_;
    if (!out_) return;
    acc_ |= bit << used_;
    if (++used_ == 8) {
      out_->push_back(static_cast<std::uint8_t>(acc_));
      acc_ = used_ = 0;
    }
  }
  Bytes* out_;
  std::uint32_t acc_ = 0;
  int used_ = 0;
  std::uint64_t count_ = 0;
};

// A literal (length 0) or a match of length bytes at distance back.
struct Symbol {
  std::uint16_t length;
  std::uint16_t value;  // the literal, or the distance
};

int lengthCode(int length) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  return l;
}

int distanceCode(int distance) {
  int d = 29;
  while (kDistBase[d] > distance) --d;
  return d;
}

struct Match {
  int length = 0, distance = 0;
};

// Hash chains over the input: every position is inserted once, in order, and a search sees
// only the positions inserted before it.
class MatchFinder {
 public:
  explicit MatchFinder(const Bytes& raw)
      : raw_(raw), head_(std::size_t{1} << kHashBits, -1), prev_(raw.size(), -1) {}

  void insert(std::size_t i) {
    if (i + kMinMatch > raw_.size()) return;
    const std::uint32_t h = hash(i);
    prev_[i] = head_[h];
    head_[h] = static_cast<int>(i);
  }

  Match longest(std::size_t i) const {
    Match best;
    const std::size_t n = raw_.size();
    if (i + kMinMatch > n) return best;
    const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, n - i));
    int candidate = head_[hash(i)];
    for (int tries = 0; candidate >= 0 && tries < kChain; ++tries) {
      const std::size_t c = static_cast<std::size_t>(candidate);
      if (i - c > kWindow) break;
      if (raw_[c + static_cast<std::size_t>(best.length)] == raw_[i + static_cast<std::size_t>(best.length)]) {
        int length = 0;
        while (length < limit && raw_[c + length] == raw_[i + length]) ++length;
        if (length > best.length) {
          best.length = length;
          best.distance = static_cast<int>(i - c);
          if (length >= std::min(kNiceMatch, limit)) break;
        }
      }
      candidate = prev_[c];
    }
    if (best.length < kMinMatch || (best.length == kMinMatch && best.distance > kFarForThree)) {
      best = Match();
    }
    return best;
  }

  // The matches at i for the cheapest parse, nearest first, one where the longest length
  // grows: the lengths past the one before it, up to its own, lie at its distance.
  void matches(std::size_t i, std::vector<Symbol>& out) const {
    out.clear();
    const std::size_t n = raw_.size();
    if (i + kMinMatch > n) return;
    const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, n - i));
    int best = kMinMatch - 1;
    int candidate = head_[hash(i)];
    for (int tries = 0; candidate >= 0 && tries < kChain; ++tries) {
      const std::size_t c = static_cast<std::size_t>(candidate);
      if (i - c > kWindow) break;
      if (raw_[c + static_cast<std::size_t>(best)] == raw_[i + static_cast<std::size_t>(best)]) {
        int length = 0;
        while (length < limit && raw_[c + length] == raw_[i + length]) ++length;
        if (length > best) {
          best = length;
          out.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(i - c)});
          if (length == limit) break;
        }
      }
      candidate = prev_[c];
    }
  }

 private:
  std::uint32_t hash(std::size_t i) const {
    const std::uint32_t v = raw_[i] | raw_[i + 1] << 8 | raw_[i + 2] << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  const Bytes& raw_;
  std::vector<int> head_, prev_;
};

// Greedy matching with one step of lazy evaluation: a match is put off by a byte when the next
// position starts a longer one.
std::vector<Symbol> parse(const Bytes& raw) {
  std::vector<Symbol> out;
  MatchFinder finder(raw);
  const std::size_t n = raw.size();
  std::size_t i = 0;
  Match here = finder.longest(0);
  while (i < n) {
    finder.insert(i);
    Match next;
    if (i + 1 < n) next = finder.longest(i + 1);
    if (here.length >= kMinMatch && next.length > here.length) {
      out.push_back({0, raw[i]});
      ++i;
      here = next;
      continue;
    }
    if (here.length >= kMinMatch) {
      out.push_back({static_cast<std::uint16_t>(here.length), static_cast<std::uint16_t>(here.distance)});
      for (std::size_t k = i + 1; k < i + static_cast<std::size_t>(here.length); ++k) finder.insert(k);
      i += static_cast<std::size_t>(here.length);
      here = i < n ? finder.longest(i) : Match();
    } else {
      out.push_back({0, raw[i]});
      ++i;
      here = next;
    }
  }
  return out;
}

// Huffman code lengths for the frequencies, none longer than maxBits; symbols that never occur
// get none. At least two symbols get a code, so that every code is complete. Ties are broken
// by symbol order, so the lengths depend on the frequencies alone.
std::vector<int> codeLengths(std::vector<std::uint64_t> freq, int maxBits) {
  const std::size_t n = freq.size();
  int used = 0;
  for (std::uint64_t f : freq) used += f != 0;
  for (std::size_t s = 0; used < 2 && s < n; ++s) {
    if (freq[s] == 0) {
      freq[s] = 1;
      ++used;
    }
  }
  for (;;) {
    // Nodes: the leaves 0..n-1, then the inner nodes as they are made.
    std::vector<std::uint64_t> weight(freq);
    std::vector<int> parent(n, -1);
    using Entry = std::pair<std::uint64_t, int>;  // weight, node: the lower node first on ties
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (std::size_t s = 0; s < n; ++s) {
      if (freq[s] != 0) queue.push({freq[s], static_cast<int>(s)});
    }
    while (queue.size() > 1) {
      const Entry a = queue.top();
      queue.pop();
      const Entry b = queue.top();
      queue.pop();
      const int node = static_cast<int>(weight.size());
      weight.push_back(a.first + b.first);
      parent.push_back(-1);
      parent[static_cast<std::size_t>(a.second)] = parent[static_cast<std::size_t>(b.second)] = node;
      queue.push({a.first + b.first, node});
    }
    std::vector<int> depth(weight.size(), 0);
    for (std::size_t node = weight.size() - 1; node-- > 0;) {
      if (parent[node] >= 0) depth[node] = depth[static_cast<std::size_t>(parent[node])] + 1;
    }
    std::vector<int> lengths(n, 0);
    int longest = 0;
    for (std::size_t s = 0; s < n; ++s) {
      if (freq[s] != 0) lengths[s] = depth[s];
      longest = std::max(longest, lengths[s]);
    }
    if (longest <= maxBits) return lengths;
    // Too deep: flatten the frequencies and build again.
    for (std::uint64_t& f : freq) {
      if (f != 0) f = (f + 1) / 2;
    }
  }
}

// The canonical codes of the lengths (RFC 1951, 3.2.2).
std::vector<std::uint32_t> canonicalCodes(const std::vector<int>& lengths) {
  std::array<std::uint32_t, 16> count{}, next{};
  for (int l : lengths) ++count[static_cast<std::size_t>(l)];
  count[0] = 0;
  std::uint32_t code = 0;
  for (std::size_t bits = 1; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) codes[s] = next[static_cast<std::size_t>(lengths[s])]++;
  }
  return codes;
}

struct Code {
  std::vector<int> lengths;
  std::vector<std::uint32_t> codes;
  void put(BitWriter& w, int symbol) const {
    const std::size_t s = static_cast<std::size_t>(symbol);
    w.code(codes[s], lengths[s]);
  }
};

Code makeCode(std::vector<int> lengths) {
  Code c;
  c.codes = canonicalCodes(lengths);
  c.lengths = std::move(lengths);
  return c;
}

Code fixedLiteralCode() {
  std::vector<int> l(288);
  for (std::size_t s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  return makeCode(l);
}

Code fixedDistanceCode() {
  return makeCode(std::vector<int>(30, 5));
}

void putSymbols(BitWriter& w, const Symbol* begin, const Symbol* end, const Code& literals,
                const Code& distances) {
  for (const Symbol* s = begin; s != end; ++s) {
    if (s->length == 0) {
      literals.put(w, s->value);
      continue;
    }
    const int l = lengthCode(s->length);
    literals.put(w, 257 + l);
    w.bits(static_cast<std::uint32_t>(s->length - kLengthBase[l]), kLengthExtra[l]);
    const int d = distanceCode(s->value);
    distances.put(w, d);
    w.bits(static_cast<std::uint32_t>(s->value - kDistBase[d]), kDistExtra[d]);
  }
  literals.put(w, 256);  // end of block
}

// A dynamic block's code length sequence, run-length coded: 16 repeats the previous length 3-6
// times, 17 and 18 give 3-10 and 11-138 zeros.
struct LengthRun {
  int symbol, extra, extraBits;
};

std::vector<LengthRun> runLengths(const std::vector<int>& lengths) {
  std::vector<LengthRun> out;
  for (std::size_t i = 0; i < lengths.size();) {
    const int l = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == l) ++run;
    i += run;
    if (l == 0) {
      while (run >= 11) {
        const std::size_t take = std::min<std::size_t>(run, 138);
        out.push_back({18, static_cast<int>(take - 11), 7});
        run -= take;
      }
      if (run >= 3) {
        out.push_back({17, static_cast<int>(run - 3), 3});
        run = 0;
      }
    } else {
      out.push_back({l, 0, 0});
      --run;
      while (run >= 3) {
        const std::size_t take = std::min<std::size_t>(run, 6);
        out.push_back({16, static_cast<int>(take - 3), 2});
        run -= take;
      }
    }
    for (; run > 0; --run) out.push_back({l, 0, 0});
  }
  return out;
}

void putDynamicBlock(BitWriter& w, bool final, const Symbol* begin, const Symbol* end) {
  std::vector<std::uint64_t> litFreq(286, 0), distFreq(30, 0);
  for (const Symbol* s = begin; s != end; ++s) {
    if (s->length == 0) {
      ++litFreq[s->value];
    } else {
      ++litFreq[static_cast<std::size_t>(257 + lengthCode(s->length))];
      ++distFreq[static_cast<std::size_t>(distanceCode(s->value))];
    }
  }
  litFreq[256] = 1;
  const Code literals = makeCode(codeLengths(litFreq, 15));
  const Code distances = makeCode(codeLengths(distFreq, 15));
  std::size_t hlit = 286, hdist = 30;
  while (hlit > 257 && literals.lengths[hlit - 1] == 0) --hlit;
  while (hdist > 1 && distances.lengths[hdist - 1] == 0) --hdist;
  std::vector<int> all(literals.lengths.begin(), literals.lengths.begin() + static_cast<std::ptrdiff_t>(hlit));
  all.insert(all.end(), distances.lengths.begin(), distances.lengths.begin() + static_cast<std::ptrdiff_t>(hdist));
  const std::vector<LengthRun> runs = runLengths(all);
  std::vector<std::uint64_t> runFreq(19, 0);
  for (const LengthRun& r : runs) ++runFreq[static_cast<std::size_t>(r.symbol)];
  const Code lengthCodes = makeCode(codeLengths(runFreq, 7));
  std::size_t hclen = 19;
  while (hclen > 4 && lengthCodes.lengths[static_cast<std::size_t>(kCodeLengthOrder[hclen - 1])] == 0) --hclen;

  w.bits(final ? 1 : 0, 1);
  w.bits(2, 2);  // BTYPE 10: dynamic Huffman codes
  w.bits(static_cast<std::uint32_t>(hlit - 257), 5);
  w.bits(static_cast<std::uint32_t>(hdist - 1), 5);
  w.bits(static_cast<std::uint32_t>(hclen - 4), 4);
  for (std::size_t i = 0; i < hclen; ++i) {
    w.bits(static_cast<std::uint32_t>(lengthCodes.lengths[static_cast<std::size_t>(kCodeLengthOrder[i])]), 3);
  }
  for (const LengthRun& r : runs) {
    lengthCodes.put(w, r.symbol);
    w.bits(static_cast<std::uint32_t>(r.extra), r.extraBits);
  }
  putSymbols(w, begin, end, literals, distances);
}

void putFixedBlock(BitWriter& w, bool final, const Symbol* begin, const Symbol* end) {
  static const Code literals = fixedLiteralCode(), distances = fixedDistanceCode();
  w.bits(final ? 1 : 0, 1);
  w.bits(1, 2);  // BTYPE 01: fixed Huffman codes
  putSymbols(w, begin, end, literals, distances);
}

// Stored blocks of at most 65535 bytes; an empty range is one empty block.
void putStoredBlocks(BitWriter& w, bool final, const std::uint8_t* begin, const std::uint8_t* end) {
  do {
    const std::size_t n = std::min<std::size_t>(65535, static_cast<std::size_t>(end - begin));
    w.bits(final && begin + n == end ? 1 : 0, 1);
    w.bits(0, 2);  // BTYPE 00: stored
    w.alignToByte();
    w.bits(static_cast<std::uint32_t>(n), 16);
    w.bits(static_cast<std::uint32_t>(~n & 0xffff), 16);
    for (std::size_t k = 0; k < n; ++k) w.bits(begin[k], 8);
    begin += n;
  } while (begin != end);
}


// What each symbol costs in bits under one pair of codes: those the symbols of a parse would
// get as one block, where every code has a length (an unused one as if used about once).
struct Costs {
  std::vector<int> literal, distance;
};

Costs costsOf(const std::vector<Symbol>& symbols) {
  std::vector<std::uint64_t> litFreq(286, 0), distFreq(30, 0);
  for (const Symbol& s : symbols) {
    if (s.length == 0) {
      ++litFreq[s.value];
    } else {
      ++litFreq[static_cast<std::size_t>(257 + lengthCode(s.length))];
      ++distFreq[static_cast<std::size_t>(distanceCode(s.value))];
    }
  }
  litFreq[256] = 1;
  for (std::uint64_t& f : litFreq) f = f * 2 + 1;
  for (std::uint64_t& f : distFreq) f = f * 2 + 1;
  return {codeLengths(litFreq, 15), codeLengths(distFreq, 15)};
}

// The cheapest parse under the costs: the shortest path from the first byte to the end, each
// step a literal or a match the finder saw there, at any length up to the longest at its
// distance. Costs are whole bits, so the path is the same on every machine.
std::vector<Symbol> cheapestParse(const Bytes& raw, const std::vector<std::uint32_t>& start,
                                  const std::vector<Symbol>& found, const Costs& costs) {
  const std::size_t n = raw.size();
  std::array<int, kMaxMatch + 1> lengthCost{};
  for (int l = kMinMatch; l <= kMaxMatch; ++l) {
    const int c = lengthCode(l);
    lengthCost[static_cast<std::size_t>(l)] = costs.literal[static_cast<std::size_t>(257 + c)] + kLengthExtra[c];
  }
  std::vector<std::uint64_t> cost(n + 1, ~std::uint64_t{0});
  std::vector<Symbol> step(n + 1);  // how each position is reached most cheaply
  cost[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t here = cost[i];
    const std::uint64_t literal = here + static_cast<std::uint64_t>(costs.literal[raw[i]]);
    if (literal < cost[i + 1]) {
      cost[i + 1] = literal;
      step[i + 1] = {0, raw[i]};
    }
    int from = kMinMatch;
    for (std::uint32_t k = start[i]; k < start[i + 1]; ++k) {
      const Symbol m = found[k];
      const int d = distanceCode(m.value);
      const std::uint64_t base =
          here + static_cast<std::uint64_t>(costs.distance[static_cast<std::size_t>(d)] + kDistExtra[d]);
      for (int l = from; l <= m.length; ++l) {
        const std::size_t to = i + static_cast<std::size_t>(l);
        const std::uint64_t c = base + static_cast<std::uint64_t>(lengthCost[static_cast<std::size_t>(l)]);
        if (c < cost[to]) {
          cost[to] = c;
          step[to] = {static_cast<std::uint16_t>(l), m.value};
        }
      }
      from = m.length + 1;
    }
  }
  std::vector<Symbol> out;
  for (std::size_t j = n; j > 0; j -= step[j].length == 0 ? 1 : step[j].length) out.push_back(step[j]);
  std::reverse(out.begin(), out.end());
  return out;
}

// The symbols as a stream of blocks of kBlockSymbols symbols each.
Bytes encode(const Bytes& raw, const std::vector<Symbol>& symbols) {
  Bytes out;
  BitWriter w(&out);
  std::size_t at = 0, rawAt = 0;
  do {
    const std::size_t n = std::min(kBlockSymbols, symbols.size() - at);
    const Symbol* begin = symbols.data() + at;
    const Symbol* end = begin + n;
    std::size_t rawBytes = 0;
    for (const Symbol* s = begin; s != end; ++s) rawBytes += s->length == 0 ? 1 : s->length;
    const bool final = at + n == symbols.size();
    // Each block as whichever of the three kinds is shortest from where the stream stands.
    const std::uint64_t offset = w.count() % 8;
    BitWriter dynamic(nullptr), fixed(nullptr), stored(nullptr);
    dynamic.bits(0, static_cast<int>(offset));
    fixed.bits(0, static_cast<int>(offset));
    stored.bits(0, static_cast<int>(offset));
    putDynamicBlock(dynamic, final, begin, end);
    putFixedBlock(fixed, final, begin, end);
    putStoredBlocks(stored, final, raw.data() + rawAt, raw.data() + rawAt + rawBytes);
    if (stored.count() < dynamic.count() && stored.count() < fixed.count()) {
      putStoredBlocks(w, final, raw.data() + rawAt, raw.data() + rawAt + rawBytes);
    } else if (fixed.count() < dynamic.count()) {
      putFixedBlock(w, final, begin, end);
    } else {
      putDynamicBlock(w, final, begin, end);
    }
    at += n;
    rawAt += rawBytes;
  } while (at < symbols.size());
  w.alignToByte();
  return out;
}

}  // namespace

Bytes deflate(const Bytes& raw, Effort effort) {
  // The lazy parse first; then, a few times over, the cheapest parse under the codes that the
  // parse before it would get. The shortest stream of them all is the one kept.
  std::vector<Symbol> symbols = parse(raw);
  Bytes best = encode(raw, symbols);
  if (effort == Effort::kLazy) return best;
  std::vector<std::uint32_t> start(raw.size() + 1, 0);  // position i's matches: found[start[i]..start[i + 1])
  std::vector<Symbol> found, here;
  MatchFinder finder(raw);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    finder.matches(i, here);
    found.insert(found.end(), here.begin(), here.end());
    start[i + 1] = static_cast<std::uint32_t>(found.size());
    finder.insert(i);
  }
  for (int pass = 0; pass < kCheapestPasses; ++pass) {
    symbols = cheapestParse(raw, start, found, costsOf(symbols));
    Bytes z = encode(raw, symbols);
    if (z.size() < best.size()) best = std::move(z);
  }
  return best;
}

}  // namespace assetgen
