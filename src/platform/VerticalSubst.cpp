#include "platform/VerticalSubst.h"

#include <vector>

namespace sce {
namespace {

// A real font lists a few thousand alternates; a damaged table could make the
// walk below revisit the same huge ranges endlessly, so work is bounded.
constexpr size_t kWorkBudget = size_t(1) << 18;

// Bounds-checked big-endian reads: anything past the end reads as 0, which
// every table below treats as "nothing there".
struct Bytes {
  const uint8_t* p;
  size_t n;
  mutable size_t work = 0;
  bool Spent() const { return work >= kWorkBudget; }
  uint32_t U16(size_t at) const { return at + 2 <= n ? (uint32_t(p[at]) << 8) | p[at + 1] : 0; }
  uint32_t U32(size_t at) const { return at + 4 <= n ? (U16(at) << 16) | U16(at + 2) : 0; }
};

// The glyphs a coverage table lists, in coverage order.
std::vector<uint32_t> Coverage(const Bytes& b, size_t at) {
  std::vector<uint32_t> glyphs;
  uint32_t format = b.U16(at), count = b.U16(at + 2);
  if (format == 1) {
    for (uint32_t i = 0; i < count && at + 4 + 2 * i + 2 <= b.n && !b.Spent(); ++i, ++b.work) {
      glyphs.push_back(b.U16(at + 4 + 2 * i));
    }
  } else if (format == 2) {
    for (uint32_t r = 0; r < count && at + 4 + 6 * r + 6 <= b.n && !b.Spent(); ++r) {
      uint32_t start = b.U16(at + 4 + 6 * r), end = b.U16(at + 6 + 6 * r);
      for (uint32_t g = start; g <= end && !b.Spent(); ++g, ++b.work) glyphs.push_back(g);
    }
  }
  return glyphs;
}

void SingleSubstitution(const Bytes& b, size_t at, std::unordered_map<uint32_t, uint32_t>& out) {
  uint32_t format = b.U16(at);
  std::vector<uint32_t> covered = Coverage(b, at + b.U16(at + 2));
  if (format == 1) {
    uint32_t delta = b.U16(at + 4);
    for (uint32_t g : covered) out.emplace(g, (g + delta) & 0xFFFF);
  } else if (format == 2) {
    uint32_t count = b.U16(at + 4);
    for (uint32_t i = 0; i < covered.size() && i < count; ++i) {
      if (uint32_t sub = b.U16(at + 6 + 2 * i)) out.emplace(covered[i], sub);
    }
  }
}

}  // namespace

std::unordered_map<uint32_t, uint32_t> ReadVerticalSubstitutions(const uint8_t* gsub, size_t size) {
  std::unordered_map<uint32_t, uint32_t> out;
  Bytes b{gsub, size};
  if (!gsub || size < 10 || b.U16(0) != 1) return out;
  const size_t features = b.U16(6), lookups = b.U16(8);
  if (features == 0 || lookups == 0) return out;
  const uint32_t lookupCount = b.U16(lookups);
  const uint32_t featureCount = b.U16(features);
  for (uint32_t f = 0; f < featureCount && !b.Spent(); ++f, ++b.work) {
    size_t rec = features + 2 + 6 * f;
    uint32_t tag = b.U32(rec);
    if (tag != 0x76657274 && tag != 0x76727432) continue;  // "vert", "vrt2"
    size_t feature = features + b.U16(rec + 4);
    uint32_t indexCount = b.U16(feature + 2);
    for (uint32_t k = 0; k < indexCount && !b.Spent(); ++k, ++b.work) {
      uint32_t li = b.U16(feature + 4 + 2 * k);
      if (li >= lookupCount) continue;
      size_t lookup = lookups + b.U16(lookups + 2 + 2 * li);
      uint32_t type = b.U16(lookup), subtables = b.U16(lookup + 4);
      for (uint32_t s = 0; s < subtables && !b.Spent(); ++s, ++b.work) {
        size_t sub = lookup + b.U16(lookup + 6 + 2 * s);
        if (type == 1) {
          SingleSubstitution(b, sub, out);
        } else if (type == 7 && b.U16(sub) == 1 && b.U16(sub + 2) == 1) {  // an extension holding a single one
          SingleSubstitution(b, sub + b.U32(sub + 4), out);
        }
      }
    }
  }
  return out;
}

}  // namespace sce
