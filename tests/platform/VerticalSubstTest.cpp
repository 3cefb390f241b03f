// Vertical alternates read from hand-made GSUB tables.
#include <gtest/gtest.h>

#include "platform/VerticalSubst.h"

namespace sce {
namespace {

// Big-endian writer for building tables.
struct Table {
  std::vector<uint8_t> b;
  size_t U16(uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
    return b.size() - 2;
  }
  void U32(uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Put16(size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
  }
};

// A GSUB with one feature of the given tag using three lookups: a single
// substitution by delta (glyphs 10, 11 -> 110, 111), one by list over a range
// coverage (20..21 -> 7, 9), and the same kind behind an extension (30 -> 33).
std::vector<uint8_t> MakeGsub(uint32_t tag) {
  Table t;
  t.U32(0x00010000);
  t.U16(0);                      // script list (unused)
  size_t featureOff = t.U16(0);  // patched
  size_t lookupOff = t.U16(0);
  // Feature list: one record.
  t.Put16(featureOff, uint32_t(t.b.size()));
  t.U16(1);
  t.U32(tag);
  t.U16(8);  // feature table right after the record
  t.U16(0);  // feature params
  t.U16(3);
  t.U16(0);
  t.U16(1);
  t.U16(2);
  // Lookup list.
  t.Put16(lookupOff, uint32_t(t.b.size()));
  size_t lookups = t.b.size();
  t.U16(3);
  size_t l0 = t.U16(0), l1 = t.U16(0), l2 = t.U16(0);
  // Lookup 0: type 1, format 1 with delta 100.
  t.Put16(l0, uint32_t(t.b.size() - lookups));
  t.U16(1);
  t.U16(0);
  t.U16(1);
  t.U16(8);  // subtable at lookup + 8
  t.U16(1);
  t.U16(6);  // coverage at sub + 6
  t.U16(100);
  t.U16(1);
  t.U16(2);
  t.U16(10);
  t.U16(11);
  // Lookup 1: type 1, format 2, coverage format 2 (range 20..21).
  t.Put16(l1, uint32_t(t.b.size() - lookups));
  t.U16(1);
  t.U16(0);
  t.U16(1);
  t.U16(8);
  t.U16(2);
  t.U16(10);  // coverage at sub + 10
  t.U16(2);
  t.U16(7);
  t.U16(9);
  t.U16(2);
  t.U16(1);
  t.U16(20);
  t.U16(21);
  t.U16(0);
  // Lookup 2: type 7 extension to a format 1 subtable (delta 3 over glyph 30).
  t.Put16(l2, uint32_t(t.b.size() - lookups));
  t.U16(7);
  t.U16(0);
  t.U16(1);
  t.U16(8);
  t.U16(1);
  t.U16(1);
  t.U32(8);  // the single substitution 8 bytes on
  t.U16(1);
  t.U16(6);
  t.U16(3);
  t.U16(1);
  t.U16(1);
  t.U16(30);
  return t.b;
}

TEST(VerticalSubstTest, ReadsTheVertFeature) {
  for (uint32_t tag : {0x76657274u, 0x76727432u}) {  // "vert", "vrt2"
    std::vector<uint8_t> gsub = MakeGsub(tag);
    auto m = ReadVerticalSubstitutions(gsub.data(), gsub.size());
    std::unordered_map<uint32_t, uint32_t> expected = {{10, 110}, {11, 111}, {20, 7}, {21, 9}, {30, 33}};
    EXPECT_EQ(m, expected);
  }
  // Another feature's substitutions are not vertical alternates.
  std::vector<uint8_t> liga = MakeGsub(0x6C696761);
  EXPECT_TRUE(ReadVerticalSubstitutions(liga.data(), liga.size()).empty());
}

TEST(VerticalSubstTest, DamagedTablesGiveWhatCanBeRead) {
  std::vector<uint8_t> gsub = MakeGsub(0x76657274);
  for (size_t cut = 0; cut < gsub.size(); ++cut) {
    auto m = ReadVerticalSubstitutions(gsub.data(), cut);
    for (auto [from, to] : m) EXPECT_TRUE(from == 10 || from == 11 || from == 20 || from == 21 || from == 30);
  }
  EXPECT_TRUE(ReadVerticalSubstitutions(nullptr, 100).empty());
  gsub[1] = 2;  // unknown major version
  EXPECT_TRUE(ReadVerticalSubstitutions(gsub.data(), gsub.size()).empty());
}

}  // namespace
}  // namespace sce
