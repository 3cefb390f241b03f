// Variable lists: kinds, the two integer conventions, removal by prefix and
// the block format, including damaged blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "script/ScriptText.h"
#include "script/VarList.h"

namespace sce {
namespace {

TEST(VarList, KindsAndValues) {
  CVarList l;
  l.Add("$h", "0x1F");
  l.Add("$n", "-3");
  l.Add("$e", "");
  l.Add("$t", "abc");
  l.Add("$v", nullptr);
  EXPECT_STREQ(l.GetString("$h"), "31");
  EXPECT_EQ(l.At(0).kind, CVarEntry::kDigits);
  EXPECT_EQ(l.At(1).kind, CVarEntry::kText);
  EXPECT_EQ(l.GetInt("$n"), -3);
  EXPECT_EQ(l.At(2).kind, CVarEntry::kDigits);
  EXPECT_EQ(l.At(3).kind, CVarEntry::kText);
  EXPECT_EQ(l.At(4).kind, CVarEntry::kNoValue);
  EXPECT_EQ(l.At(4).valueOffset, 0);
  EXPECT_EQ(l.At(3).valueOffset, 3);
  EXPECT_EQ(l.At(3).size, 7);

  l.SetAt(0, "0x1F");  // kept as written
  EXPECT_STREQ(l.GetString("$H"), "0x1F");
  EXPECT_EQ(l.At(0).kind, CVarEntry::kText);
  l.SetAt(0, nullptr);
  EXPECT_EQ(l.GetString("$h"), nullptr);
  EXPECT_EQ(l.GetInt("$h"), 0);         // no value
  EXPECT_EQ(l.GetInt("$missing"), -1);  // no entry
  EXPECT_EQ(l.NameAt(99), nullptr);
  EXPECT_EQ(l.Find(nullptr), -1);
}

TEST(VarList, FirstMatchAndRemoval) {
  CVarList l;
  l.Add("$save_layer05", "a");
  l.Add("$save_layer1015", "b");
  l.Add("$save_laye", "c");
  l.Add("$x", "1");
  l.Add("$X", "2");
  EXPECT_EQ(l.GetInt("$x"), 1);
  EXPECT_EQ(l.FindContaining("layer", 1), 1);
  EXPECT_EQ(l.FindContaining("layer", 2), -1);
  EXPECT_EQ(l.Remove("$x"), 1);
  EXPECT_EQ(l.GetInt("$x"), 2);
  // "$save_layer" less its last byte, as the save variables are removed.
  l.RemoveByPrefix("$save_layer", 10);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_STREQ(l.NameAt(0), "$X");
}

TEST(VarList, BlockRoundTrip) {
  CVarList l;
  l.Add("$a", "12");
  l.Add("name", "text \x82\xa0");
  l.Add("$none", nullptr);
  std::vector<uint8_t> block;
  l.Write(block);
  ASSERT_EQ(block.size(), 4u + (12 + 6) + (12 + 5 + 8) + (12 + 6));
  EXPECT_EQ(block[0], 3);
  CVarList back;
  size_t pos = 0;
  ASSERT_TRUE(back.Read(block, pos));
  EXPECT_EQ(pos, block.size());
  ASSERT_EQ(back.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.At(i).data, l.At(i).data);
    EXPECT_EQ(back.At(i).kind, l.At(i).kind);
    EXPECT_EQ(back.At(i).valueOffset, l.At(i).valueOffset);
  }
}

TEST(VarList, DamagedBlocksAreRejectedWhole) {
  CVarList l;
  l.Add("$a", "1");
  l.Add("$b", "2");
  std::vector<uint8_t> good;
  l.Write(good);

  auto withCount = [&](uint32_t n) {
    auto b = good;
    b[0] = uint8_t(n), b[1] = uint8_t(n >> 8), b[2] = uint8_t(n >> 16), b[3] = uint8_t(n >> 24);
    return b;
  };
  auto withFirstLength = [&](uint32_t n) {
    auto b = good;
    b[4] = uint8_t(n), b[5] = uint8_t(n >> 8), b[6] = uint8_t(n >> 16), b[7] = uint8_t(n >> 24);
    return b;
  };
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {1, 0},
      withCount(3),
      withCount(0xFFFFFFFF),
      withFirstLength(1000),
      withFirstLength(0x80000000),
      std::vector<uint8_t>(good.begin(), good.end() - 1),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    CVarList target;
    target.Add("$keep", "1");
    size_t pos = 0;
    EXPECT_FALSE(target.Read(bad[i], pos)) << i;
    EXPECT_EQ(pos, 0u) << i;
    EXPECT_STREQ(target.GetString("$keep"), "1") << i;
  }
  // A value offset outside its data reads as no value, not outside the entry.
  auto b = good;
  b[8] = 200;
  CVarList target;
  size_t pos = 0;
  ASSERT_TRUE(target.Read(b, pos));
  EXPECT_EQ(target.GetString("$a"), nullptr);
}

// The first entry of that name, found the slow way.
int FindInOrder(const CVarList& l, const std::string& name) {
  for (int i = 0; i < l.Count(); ++i)
    if (EqualsNoCase(l.At(i).Name(), name)) return i;
  return -1;
}

// Long lists answer from their index: after every kind of change, on a list
// that keeps crossing the length where the index starts, each lookup gives
// the entry the search in order gives (names differing in case, full-width
// letters and duplicates included).
TEST(VarList, LongListsFindWhatTheSearchInOrderFinds) {
  const std::vector<std::string> names = {"$a", "$A", "$ab", "$sys_x", "$SYS_X", "\x82\x60", "\x82\x81", "label"};
  auto name = [&](std::mt19937& rng) {
    std::string n = names[rng() % names.size()];
    if (rng() % 2) n += std::to_string(rng() % 40);
    return n;
  };
  std::mt19937 rng(7);
  CVarList l;
  int longest = 0;
  for (int step = 0; step < 4000; ++step) {
    switch (rng() % 10) {
      case 0:
        l.Remove(name(rng));
        break;
      case 1:
        if (l.Count()) l.RemoveAt(int(rng() % unsigned(l.Count())));
        break;
      case 2:
        l.RemoveByPrefix("$a", 2 + rng() % 2);
        break;
      case 3: {
        std::vector<uint8_t> block;
        l.Write(block);
        size_t pos = 0;
        ASSERT_TRUE(l.Read(block, pos));
        break;
      }
      case 4:
        if (rng() % 20 == 0) l.Clear();
        break;
      case 5:
        l.Set(name(rng), "1");
        break;
      default:
        l.Add(name(rng), std::to_string(step).c_str());
        break;
    }
    for (int probe = 0; probe < 4; ++probe) {
      std::string n = name(rng);
      ASSERT_EQ(l.Find(n), FindInOrder(l, n)) << "step " << step << " name " << n << " count " << l.Count();
    }
    longest = std::max(longest, l.Count());
  }
  EXPECT_GT(longest, 4 * int(CVarList::kIndexFrom));
}

// Folding gives equal texts exactly where the comparison without case does,
// over every text of up to three bytes from an alphabet of letters, lead and
// trail bytes (the index relies on it).
TEST(VarList, FoldedNamesAreEqualExactlyWhenNamesCompareEqual) {
  const char alphabet[] = {'A', 'a', 'z', '[', '\x82', '\x60', '\x81', '\x7f', '\0'};
  std::vector<std::string> texts{""};
  for (size_t length = 1; length <= 3; ++length) {
    size_t from = texts.size();
    for (size_t i = 0; i < from; ++i)
      if (texts[i].size() == length - 1)
        for (char c : alphabet) texts.push_back(texts[i] + c);
  }
  ASSERT_EQ(texts.size(), 1u + 9 + 81 + 729);
  for (const std::string& a : texts)
    for (const std::string& b : texts)
      ASSERT_EQ(EqualsNoCase(a, b), FoldCase(a) == FoldCase(b)) << testing::PrintToString(a) << " "
                                                               << testing::PrintToString(b);
}

// Setting n distinct names costs a number of comparisons proportional to n,
// not to n * n as a search in order does (20,000 names: 2 * 10^8).
TEST(VarList, SettingManyNamesCostsLinearComparisons) {
  for (int n : {2000, 20000}) {
    CVarList l;
    for (int i = 0; i < n; ++i) l.Set("$g" + std::to_string(i), "1");
    for (int i = 0; i < n; ++i) ASSERT_EQ(l.Find("$G" + std::to_string(i)), i);
    EXPECT_LE(l.Comparisons(), uint64_t(3) * uint64_t(n)) << n;
  }
}

}  // namespace
}  // namespace sce
