// The LZSS codec: decoding, and the encoder with its search trees. The GLPK
// container is in Glpk.cpp.
#include "resource/Lzss.h"

#include <algorithm>
#include <cstring>

namespace sce {

namespace {

constexpr int kRingMask = CLzss::kWindowSize - 1;
constexpr size_t kMaxGroupInput = 17;    // flag byte and eight references
constexpr size_t kMaxGroupOutput = 160;  // eight 18-byte items plus the overshoot of the wide copies

// Distance back in the output from the byte being written (ring position r)
// to ring position `position`: 1..4096. Position r itself is the byte written
// 4096 bytes ago, not yet overwritten.
inline size_t Distance(size_t written, unsigned position) {
  unsigned r = (CLzss::kStartPosition + written) & kRingMask;
  return ((r - position - 1) & kRingMask) + 1;
}

// One reference, byte by byte: handles overlap, positions never written
// (zero) and the end of the output.
inline size_t CopySlow(uint8_t* out, size_t o, size_t distance, size_t length, size_t size) {
  for (size_t k = 0; k < length && o < size; ++k, ++o) out[o] = o >= distance ? out[o - distance] : 0;
  return o;
}

constexpr int kFullMatchBits = 13;  // the size of CLzss::fullMatch_

inline uint32_t FullMatchSlot(uint64_t a, uint64_t b, uint32_t c) {
  uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (c * 0x165667B19E3779F9ull);
  return static_cast<uint32_t>(h >> (64 - kFullMatchBits));
}

inline bool SameString(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, CLzss::kMaxMatch) == 0; }

// The stream's length depends only on the lengths of the matches, never on
// their positions, and the length the trees find is the longest match among
// all strings in the window. So the length can be counted without the trees,
// with chains of the positions that share their first three bytes (only
// matches of three bytes or more change the stream). The positions here are
// linear: 0-4077 are the zero fill in front of the input, 4078 + i is input
// byte i. When the trees insert position v, the strings in them are those at
// max(4060, v - 4078) .. v - 1; a key read past the end of the input never
// counts, because every match is cut to the bytes that are left.
class LengthCounter {
 public:
  enum Outcome {
    kCounted,       // ran to the end or to the give-up: counter and gaveUp are exact
    kCannotGiveUp,  // stopped: even all literals from here would stay below the limit
    kTooCostly,     // stopped: long chains, the trees are cheaper here
    kCompresses,    // stopped: the data has shrunk to half so far, the trees will be wanted
  };

  Outcome Run(const uint8_t* source, size_t size, uint64_t limit, bool stopWhenSafe) {
    src_ = source;
    const size_t end = kLinear + size;
    head_.assign(size_t(1) << kHashBits, -1);
    prev_.resize(CLzss::kWindowSize);
    size_t inserted = kLinear - CLzss::kMaxMatch;  // next position to chain
    size_t v = kLinear;
    uint64_t total = 0, steps = 0;
    size_t groupLength = 1;
    unsigned items = 0;
    while (v < end) {
      const int len = int(std::min<size_t>(CLzss::kMaxMatch, end - v));
      for (; inserted < v; ++inserted) {
        if (inserted + 2 >= end) continue;  // no key with three bytes left can match it
        uint32_t h = Hash(inserted);
        prev_[inserted & kRingMask] = head_[h];
        head_[h] = int32_t(inserted);
      }
      int best = 0;
      if (len > CLzss::kThreshold) {
        const size_t lower = std::max<size_t>(kLinear - CLzss::kMaxMatch, v - kLinear);
        for (int32_t p = head_[Hash(v)]; p >= 0 && size_t(p) >= lower; p = prev_[p & kRingMask]) {
          ++steps;
          int l = Common(size_t(p), v, len);
          if (l > best && (best = l) == len) break;
        }
      }
      if (best > CLzss::kThreshold) {
        groupLength += 2;
        v += best;
      } else {
        groupLength += 1;
        v += 1;
      }
      if (++items == 8) {
        total += groupLength;
        if (total >= limit) {
          counter = total;
          gaveUp = true;
          return kCounted;
        }
        groupLength = 1;
        items = 0;
        const uint64_t rest = end - v;
        if (stopWhenSafe && total + 1 + rest + rest / 8 + 1 < limit) return kCannotGiveUp;
        // Only a guess (whatever comes later, the trees give the same
        // answer): data that has halved over a good stretch rarely gives up.
        if (stopWhenSafe && v - kLinear >= kCompressesAfter && total * 2 < v - kLinear) return kCompresses;
        if (steps > 8 * (v - kLinear) + 4096) return kTooCostly;
      }
    }
    if (groupLength > 1) total += groupLength;
    counter = total;
    gaveUp = total >= limit;
    return kCounted;
  }

  uint64_t counter = 0;
  bool gaveUp = false;

 private:
  static constexpr size_t kLinear = CLzss::kStartPosition;
  static constexpr int kHashBits = 14;
  static constexpr size_t kCompressesAfter = 32768;

  uint8_t At(size_t v) const { return v < kLinear ? 0 : src_[v - kLinear]; }
  uint32_t Hash(size_t v) const {
    uint32_t x = uint32_t(At(v)) | uint32_t(At(v + 1)) << 8 | uint32_t(At(v + 2)) << 16;
    return (x * 2654435761u) >> (32 - kHashBits);
  }
  // Length of the common start of the strings at p < v, at most limit.
  int Common(size_t p, size_t v, int limit) const {
    int i = 0;
    if (p >= kLinear && limit == CLzss::kMaxMatch) {
      const uint8_t* a = src_ + (p - kLinear);
      const uint8_t* b = src_ + (v - kLinear);
      uint64_t x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      if (x != y) return __builtin_ctzll(x ^ y) / 8;
      std::memcpy(&x, a + 8, 8);
      std::memcpy(&y, b + 8, 8);
      if (x != y) return 8 + __builtin_ctzll(x ^ y) / 8;
      i = 16;
    }
    while (i < limit && At(p + i) == At(v + i)) ++i;
    return i;
  }

  const uint8_t* src_ = nullptr;
  std::vector<int32_t> head_;
  std::vector<int32_t> prev_;
};

}  // namespace

// The output doubles as the window: the ring holds exactly the last 4096
// bytes written, so a ring position is a distance back into the output.
int CLzss::Decode(std::span<const uint8_t> source, uint8_t* out, size_t size) {
  if (size == 0) return kNothingToDo;
  const uint8_t* in = source.data();
  const uint8_t* const end = in + source.size();
  size_t o = 0;

  // Whole groups while both the input and the output have room for the
  // largest group: no bounds checks inside.
  while (static_cast<size_t>(end - in) >= kMaxGroupInput && size - o >= kMaxGroupOutput) {
    unsigned flags = *in++;
    if (flags == 0xFF) {  // eight literals: incompressible stretches
      std::memcpy(out + o, in, 8);
      in += 8;
      o += 8;
      continue;
    }
    for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
      if (flags & 1) {
        out[o++] = *in++;
        continue;
      }
      unsigned b0 = in[0], b1 = in[1];
      in += 2;
      unsigned position = b0 | ((b1 & 0xF0) << 4);
      size_t length = (b1 & 0x0F) + 3;
      size_t distance = Distance(o, position);
      uint8_t* dst = out + o;
      const uint8_t* src = dst - (distance > o ? 0 : distance);
      if (distance > o) {
        CopySlow(out, o, distance, length, size);
      } else if (distance >= 18) {
        // No overlap: one fixed-size move (bytes past length are rewritten later).
        std::memcpy(dst, src, 16);
        std::memcpy(dst + 16, src + 16, 2);
      } else if (distance >= 8) {
        for (size_t k = 0; k < length; k += 8) std::memcpy(dst + k, src + k, 8);
      } else if (distance == 1) {
        std::memset(dst, dst[-1], 18);
      } else {
        // A short period (2-7, such as a repeated pixel): the first 8 bytes
        // one by one, then 8-byte moves from a whole number of periods back.
        for (size_t k = 0; k < 8; ++k) dst[k] = src[k];
        size_t step = distance * ((8 + distance - 1) / distance);
        for (size_t k = 8; k < length; k += 8) std::memcpy(dst + k, dst + k - step, 8);
      }
      o += length;
    }
  }

  // The tail: every byte checked.
  unsigned flags = 0;
  while (o < size) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (in == end) return kTruncated;
      flags = *in++ | 0xFF00;
    }
    if (flags & 1) {
      if (in == end) return kTruncated;
      out[o++] = *in++;
    } else {
      if (end - in < 2) return kTruncated;
      unsigned b0 = in[0], b1 = in[1];
      in += 2;
      unsigned position = b0 | ((b1 & 0xF0) << 4);
      o = CopySlow(out, o, Distance(o, position), (b1 & 0x0F) + 3, size);
    }
  }
  return kOk;
}

int CLzss::Decode(std::span<const uint8_t> source, std::vector<uint8_t>& output, size_t size) {
  output.clear();
  if (size == 0) return kNothingToDo;
  output.resize(size);
  int result = Decode(source, output.data(), size);
  if (result != kOk) output.clear();
  return result;
}

int CLzss::DecodeAll(std::span<const uint8_t> source, std::vector<uint8_t>& output) {
  output.clear();
  size_t i = 0;
  while (i < source.size()) {
    unsigned flags = source[i++];
    for (int bit = 0; bit < 8 && i < source.size(); ++bit, flags >>= 1) {
      if (flags & 1) {
        output.push_back(source[i++]);
        continue;
      }
      if (source.size() - i < 2) return kTruncated;
      unsigned b0 = source[i], b1 = source[i + 1];
      i += 2;
      size_t distance = Distance(output.size(), b0 | ((b1 & 0xF0) << 4));
      for (unsigned k = 0; k < (b1 & 0x0F) + 3u; ++k) {
        size_t o = output.size();
        output.push_back(o >= distance ? output[o - distance] : 0);
      }
    }
  }
  return kOk;
}

void CLzss::InitTree() {
  for (int i = kWindowSize + 1; i <= kWindowSize + 256; ++i) right_[i] = kNil;
  for (int i = 0; i < kWindowSize; ++i) parent_[i] = kNil;
  std::fill(std::begin(fullMatch_), std::end(fullMatch_), static_cast<int16_t>(kNil));
  std::fill(std::begin(lastInserted_), std::end(lastInserted_), static_cast<int16_t>(kNil));
  std::fill(std::begin(walkLength_), std::end(walkLength_), 0);
  follow_ = 0;
  followLength_ = 0;
}

namespace {

// The key being inserted, loaded once: bytes 1..17 as two words and a byte.
struct Key {
  const uint8_t* bytes;
  uint64_t w1, w9;          // bytes 1..8 and 9..16 as loaded
  uint64_t order1, order9;  // the same byte-swapped: compared as numbers, they order the strings
  uint8_t b17;

  explicit Key(const uint8_t* k) : bytes(k), b17(k[17]) {
    std::memcpy(&w1, k + 1, 8);
    std::memcpy(&w9, k + 9, 8);
    order1 = __builtin_bswap64(w1);
    order9 = __builtin_bswap64(w9);
  }
  // Length of the common start with a string of the same tree (1..18), and
  // the sign of key - other at the first difference (0 when all 18 agree).
  int Compare(const uint8_t* other, int& cmp) const {
    uint64_t a;
    std::memcpy(&a, other + 1, 8);
    if (a != w1) {
      cmp = order1 > __builtin_bswap64(a) ? 1 : -1;
      return 1 + __builtin_ctzll(a ^ w1) / 8;
    }
    std::memcpy(&a, other + 9, 8);
    if (a != w9) {
      cmp = order9 > __builtin_bswap64(a) ? 1 : -1;
      return 9 + __builtin_ctzll(a ^ w9) / 8;
    }
    cmp = int(b17) - int(other[17]);
    return cmp != 0 ? 17 : CLzss::kMaxMatch;
  }
};

// The search that starts next to the last node inserted in a tree is given
// as many steps in sorted order as half of a recent walk from the root of
// that tree took, and is not tried when that is fewer than this.
constexpr int kNearMinimum = 8;
// The search from the string after the previous position's best match is
// tried when they share at least this many bytes, with this many steps.
constexpr int kFollowMinimum = 2;
constexpr int kFollowBudget = 8;

}  // namespace

// Threads r into the sorted list of its tree between its neighbours.
void CLzss::Link(int below, int r, int above) {
  previous_[r] = static_cast<int16_t>(below);
  next_[r] = static_cast<int16_t>(above);
  next_[below] = static_cast<int16_t>(r);
  previous_[above] = static_cast<int16_t>(r);
}

// Remembers the string after node n, which shares length - 1 bytes with the
// next position's key (n shares length bytes with this one).
void CLzss::Follow(int n, int length) {
  follow_ = static_cast<int16_t>((n + 1) & kRingMask);
  followLength_ = length - 1;
}

void CLzss::ReplaceNode(int p, int r) {
  next_[r] = next_[p];
  previous_[r] = previous_[p];
  previous_[next_[p]] = static_cast<int16_t>(r);
  next_[previous_[p]] = static_cast<int16_t>(r);
  parent_[r] = parent_[p];
  left_[r] = left_[p];
  right_[r] = right_[p];
  parent_[left_[p]] = static_cast<int16_t>(r);
  parent_[right_[p]] = static_cast<int16_t>(r);
  int16_t* const links[2] = {left_, right_};
  links[right_[parent_[p]] == p][parent_[p]] = static_cast<int16_t>(r);
  parent_[p] = kNil;
}

// Inserts r by finding its neighbours in sorted order from g, a node of the
// same tree, instead of walking down from the root. The walk from the root
// would end in the free link between the neighbours (the right link of the
// smaller one when free, else the left link of the larger), and the longest
// match on its way is the longer of the two neighbours' (every node with a
// longer common start would lie between them). Among nodes with that length
// the walk meets first the highest of them, the common ancestor of the whole
// run of such nodes in sorted order: it is found by climbing from both ends
// of the run at once, the climb from the smaller end stopping above it at a
// node beyond the run's larger end, or the other way round. False, with the
// tree untouched, when the budget runs out first.
bool CLzss::InsertNear(int r, int g, bool wantMatch, int budget) {
  const int16_t* const next = next_;
  const int16_t* const previous = previous_;
  const Key key(&window_[r]);
  int cmp;
  int l = key.Compare(&window_[g], cmp);
  int pred = kNil, succ = kNil, predLength = 0, succLength = 0;
  int equal = cmp == 0 ? g : kNil;
  if (cmp > 0) {
    pred = g, predLength = l;
    for (;;) {
      int n = next[pred];
      if (n == kNil) break;
      if (--budget <= 0) return false;
      l = key.Compare(&window_[n], cmp);
      if (cmp == 0) {
        equal = n;
        break;
      }
      if (cmp < 0) {
        succ = n, succLength = l;
        break;
      }
      pred = n, predLength = l;
    }
  } else if (cmp < 0) {
    succ = g, succLength = l;
    for (;;) {
      int n = previous[succ];
      if (n == kNil) break;
      if (--budget <= 0) return false;
      l = key.Compare(&window_[n], cmp);
      if (cmp == 0) {
        equal = n;
        break;
      }
      if (cmp > 0) {
        pred = n, predLength = l;
        break;
      }
      succ = n, succLength = l;
    }
  }
  if (equal != kNil) {
    left_[r] = right_[r] = kNil;
    ReplaceNode(equal, r);
    matchLength_ = kMaxMatch;
    matchPosition_ = equal;
    Follow(equal, kMaxMatch);
    return true;
  }

  int position = 0;
  const int m = std::max(predLength, succLength);
  if (wantMatch) {
    // The ends of the run of nodes sharing m bytes with the key.
    int lo = predLength == m ? pred : succ, hi = succLength == m ? succ : pred;
    for (int n; predLength == m && (n = previous[lo]) != kNil;) {
      if (budget-- <= 0) return false;
      if (key.Compare(&window_[n], cmp) < m) break;
      lo = n;
    }
    for (int n; succLength == m && (n = next[hi]) != kNil;) {
      if (budget-- <= 0) return false;
      if (key.Compare(&window_[n], cmp) < m) break;
      hi = n;
    }
    int a = lo, b = hi, topA = lo, topB = hi;
    for (;;) {
      if (budget-- <= 0) return false;
      int y = parent_[a];
      if (y >= kWindowSize) {
        position = topA;
        break;
      }
      if (key.Compare(&window_[y], cmp) >= m)
        topA = y;
      else if (cmp < 0) {
        position = topA;
        break;
      }
      a = y;
      y = parent_[b];
      if (y >= kWindowSize) {
        position = topB;
        break;
      }
      if (key.Compare(&window_[y], cmp) >= m)
        topB = y;
      else if (cmp > 0) {
        position = topB;
        break;
      }
      b = y;
    }
  }
  Link(pred, r, succ);
  left_[r] = right_[r] = kNil;
  if (pred != kNil && right_[pred] == kNil) {
    right_[pred] = static_cast<int16_t>(r);
    parent_[r] = static_cast<int16_t>(pred);
  } else {
    left_[succ] = static_cast<int16_t>(r);
    parent_[r] = static_cast<int16_t>(succ);
  }
  if (wantMatch) {
    matchLength_ = m;
    matchPosition_ = position;
  }
  Follow(predLength == m ? pred : succ, m);
  return true;
}

// Inserts the string at r into the tree of its first byte and finds the
// longest match on the way down (only when wantMatch: the encoder uses the
// match of the last insertion of each item); a full-length match replaces the
// older node.
void CLzss::InsertNode(int r, bool wantMatch) {
  int16_t* const parent = parent_;
  int16_t* const left = left_;
  int16_t* const right = right_;
  const uint8_t* const window = window_;
  const uint8_t* key = &window[r];
  const int tree = key[0];

  // A string met before in full is found by its hash, with no walk: the
  // trees hold each 18-byte string at most once, so a node that is in a tree
  // and equal to the key is the one the walk would end at, and the match.
  // A miss (never seen, or pushed out of its slot) just takes another way.
  uint64_t key0, key9;
  std::memcpy(&key0, key, 8);
  std::memcpy(&key9, key + 9, 8);
  const uint32_t slot = FullMatchSlot(key0, key9, uint32_t(key[8]) | uint32_t(key[17]) << 8);
  const int seen = fullMatch_[slot];
  fullMatch_[slot] = static_cast<int16_t>(r);
  const int last = lastInserted_[tree];
  lastInserted_[tree] = static_cast<int16_t>(r);
  if (seen != kNil && parent[seen] != kNil && SameString(window + seen, key)) {
    left[r] = right[r] = kNil;
    ReplaceNode(seen, r);
    matchLength_ = kMaxMatch;
    matchPosition_ = seen;
    Follow(seen, kMaxMatch);
    return;
  }
  // The string after the best match of the previous position shares all but
  // the first byte of that match with this key: when that is long, the key's
  // place in sorted order is a few steps from it.
  const int follow = follow_;
  if (followLength_ >= kFollowMinimum && parent[follow] != kNil && window[follow] == tree &&
      InsertNear(r, follow, wantMatch, kFollowBudget))
    return;
  // Long sorted runs (gradients) make the trees into chains; the string
  // inserted just before in the same tree is usually a near neighbour.
  const int budget = walkLength_[tree] / 32;
  if (budget >= kNearMinimum && last != kNil && parent[last] != kNil && window[last] == tree &&
      InsertNear(r, last, wantMatch, budget))
    return;

  // The walk from the root. Its direction is data, not a branch: the order
  // comes from comparing byte-swapped words, and the next node is picked from
  // both links by a mask, so a walk costs no mispredictions.
  const Key k(key);
  int16_t* const links[2] = {left, right};
  left[r] = right[r] = kNil;
  int bestLength = 0, bestPosition = matchPosition_;
  int steps = 0, below = kNil, above = kNil;
  int from = kWindowSize + 1 + tree, side = 1;
  int p = right[from];
  while (p != kNil) {
    ++steps;
    const uint8_t* other = &window[p];
    // Both links are loaded while the strings are compared.
    const int toLeft = left[p], toRight = right[p];
    uint64_t a1, a9;
    std::memcpy(&a1, other + 1, 8);
    std::memcpy(&a9, other + 9, 8);
    const uint64_t x1 = a1 ^ k.w1;
    int i;
    bool greater;
    if (x1 != 0) {
      i = 1 + __builtin_ctzll(x1) / 8;
      greater = k.order1 > __builtin_bswap64(a1);
    } else if (a9 != k.w9) {
      i = 9 + __builtin_ctzll(a9 ^ k.w9) / 8;
      greater = k.order9 > __builtin_bswap64(a9);
    } else if (other[17] != k.b17) {
      i = 17;
      greater = k.b17 > other[17];
    } else {
      matchLength_ = kMaxMatch;
      matchPosition_ = p;
      Follow(p, kMaxMatch);
      walkLength_[tree] += (steps * 16 - walkLength_[tree]) / 8;
      ReplaceNode(p, r);
      return;
    }
    bestPosition = i > bestLength ? p : bestPosition;
    bestLength = i > bestLength ? i : bestLength;
    below = greater ? p : below;
    above = greater ? above : p;
    from = p;
    side = greater;
    const int choose = -int(greater);
    p = (toLeft & ~choose) | (toRight & choose);
  }
  links[side][from] = static_cast<int16_t>(r);
  parent[r] = static_cast<int16_t>(from);
  Link(below, r, above);
  matchLength_ = bestLength;
  matchPosition_ = bestPosition;
  Follow(bestPosition, bestLength);
  // A running average of the walk's length, in sixteenths.
  walkLength_[tree] += (steps * 16 - walkLength_[tree]) / 8;
}

void CLzss::DeleteNode(int p) {
  if (parent_[p] == kNil) return;
  next_[previous_[p]] = next_[p];
  previous_[next_[p]] = previous_[p];
  int q;
  if (right_[p] == kNil) {
    q = left_[p];
  } else if (left_[p] == kNil) {
    q = right_[p];
  } else {
    // The rightmost node of the left subtree is the one just before p in
    // sorted order.
    q = previous_[p];
    if (q != left_[p]) {
      right_[parent_[q]] = left_[q];
      parent_[left_[q]] = parent_[q];
      left_[q] = left_[p];
      parent_[left_[p]] = q;
    }
    right_[q] = right_[p];
    parent_[right_[p]] = q;
  }
  parent_[q] = parent_[p];
  // The side of the parent is picked by index, not by a branch that the
  // processor cannot foresee.
  int16_t* const links[2] = {left_, right_};
  links[right_[parent_[p]] == p][parent_[p]] = static_cast<int16_t>(q);
  parent_[p] = kNil;
}

int CLzss::Encode(std::span<const uint8_t> source, std::vector<uint8_t>* output, uint32_t& outputSize) {
  if (output) output->clear();
  // Data of 8 bytes or fewer can never save more than 8 bytes.
  uint64_t limit = source.size() > 8 ? source.size() - 8 : 0;
  // Counting alone is far cheaper than the trees on data that does not
  // compress: when it reaches the give-up (or only a length is asked for),
  // its count is the answer.
  if (!source.empty()) {
    LengthCounter lengths;
    if (lengths.Run(source.data(), source.size(), limit, output != nullptr) == LengthCounter::kCounted &&
        (lengths.gaveUp || !output)) {
      outputSize = static_cast<uint32_t>(lengths.counter);
      if (output) output->shrink_to_fit();
      return lengths.gaveUp ? kGaveUp : kOk;
    }
  }
  return EncodeImpl(source.data(), source.size(), output, outputSize, limit);
}

std::vector<uint8_t> CLzss::EncodeStream(std::span<const uint8_t> source) {
  std::vector<uint8_t> out;
  uint32_t length = 0;
  EncodeImpl(source.data(), source.size(), &out, length, UINT64_MAX);
  return out;
}

int CLzss::EncodeImpl(const uint8_t* source, size_t inputSize, std::vector<uint8_t>* output, uint32_t& outputSize,
                      uint64_t limit) {
  InitTree();
  std::memset(window_, 0, sizeof window_);
  int s = 0, r = kStartPosition;
  uint8_t group[kMaxGroupInput] = {0};
  size_t groupLength = 1;
  unsigned mask = 1;

  size_t next = 0;
  int len = 0;
  while (len < kMaxMatch && next < inputSize) window_[r + len++] = source[next++];
  if (len == 0) return kGaveUp;
  for (int i = 1; i <= kMaxMatch; ++i) InsertNode(r - i, false);
  InsertNode(r, true);

  uint64_t counter = 0;
  uint8_t* out = nullptr;
  if (output) {
    // Room for the limit, or for the longest stream (every item a literal)
    // when there is none; trimmed at the end.
    output->assign(std::min<uint64_t>(limit, inputSize + inputSize / 8 + kMaxGroupInput), 0);
    out = output->data();
  }
  bool gaveUp = false;
  while (len > 0) {
    if (matchLength_ > len) matchLength_ = len;
    if (matchLength_ <= kThreshold) {
      matchLength_ = 1;
      group[0] |= mask;
      group[groupLength++] = window_[r];
    } else {
      group[groupLength++] = static_cast<uint8_t>(matchPosition_);
      group[groupLength++] = static_cast<uint8_t>(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - (kThreshold + 1)));
    }
    mask = (mask << 1) & 0xFF;
    if (mask == 0) {
      counter += groupLength;
      if (counter >= limit) {
        gaveUp = true;
        break;
      }
      if (out) std::memcpy(out + counter - groupLength, group, groupLength);
      group[0] = 0;
      groupLength = 1;
      mask = 1;
    }
    int last = matchLength_;
    int i = 0;
    for (; i < last && next < inputSize; ++i) {
      uint8_t c = source[next++];
      DeleteNode(s);
      window_[s] = c;
      if (s < kMaxMatch - 1) window_[s + kWindowSize] = c;
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      InsertNode(r, i + 1 == last);
    }
    for (; i < last; ++i) {
      DeleteNode(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--len) InsertNode(r, i + 1 == last);
    }
  }
  if (!gaveUp && groupLength > 1) {
    counter += groupLength;
    if (counter < limit && out) std::memcpy(out + counter - groupLength, group, groupLength);
  }
  outputSize = static_cast<uint32_t>(counter);
  if (counter < limit) {
    if (output) output->resize(counter);
    return kOk;
  }
  if (output) {
    output->clear();
    output->shrink_to_fit();
  }
  return kGaveUp;
}

}  // namespace sce
