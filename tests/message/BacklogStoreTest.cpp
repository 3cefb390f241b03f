// The backlog store: markup stripping, the entry limit, rows and lines.
#include <gtest/gtest.h>

#include <string>

#include "message/BacklogStore.h"

namespace sce {
namespace {

struct StripCase {
  const char* in;
  const char* out;
};

TEST(BacklogStrip, DropsMarkupKeepsTextAndBreaks) {
  const StripCase cases[] = {
      {"plain", "plain"},
      {"one/ntwo", "one/ntwo"},
      {"ends/n", "ends"},                        // one trailing break goes
      {"ends/n/n", "ends/n"},                    // only one
      {"a/%150big/d b", "abig b"},               // size with three digits, default
      {"/w050slow/a001500", "slow"},             // per-character time, fixed wait
      {"/cFF0000red/c00ff00green", "redgreen"},  // colours
      {"/bbold/dplain", "boldplain"},
      {"go/j", "go"},                                        // join mark
      {"/r\x8A\xBF\x8E\x9A:kanji/r!", "\x8A\xBF\x8E\x9A!"},  // ruby: the base only
      {"/rnocolon/rafter", "nocolonafter"},                  // a mark without ':' goes alone
      {"x/runclosed:ruby", "xunclosed"},                     // no closing mark: the rest is the reading
      {"cut/%1", "cut"},                                     // digits past the end
      {"cut/c12", "cut"},
      {"/q?", "/q?"},  // not markup: kept as printed
      {"slash/", "slash/"},
      // The trail byte 0x6E ('n') after a lead byte is no break; nor is 0x2F a slash inside a pair.
      {"\x83\x6E", "\x83\x6E"},
      {"\x81\x5E/n\x81\x5E", "\x81\x5E/n\x81\x5E"},
  };
  for (const StripCase& c : cases) EXPECT_EQ(StripBacklogMarkup(c.in), c.out) << c.in;
}

TEST(BacklogStore, HoldsOneMoreThanCapacityThenDropsTheOldest) {
  BacklogStore s;
  for (int i = 0; i < 101; ++i) s.Add("m" + std::to_string(i), "");
  EXPECT_EQ(s.Count(), 101);
  EXPECT_EQ(s.Rows(), 202);
  s.Add("two/nlines", "v.ogg");
  EXPECT_EQ(s.Count(), 101);
  EXPECT_EQ(s.At(0).text, "m1");
  EXPECT_EQ(s.RowTotal(), 100 + 2);  // m1..m100 and the two lines
  EXPECT_EQ(s.Rows(), 102 + 101);
  s.RemoveNewest();
  EXPECT_EQ(s.Count(), 100);
  EXPECT_EQ(s.RowTotal(), 100);
  s.Clear();
  EXPECT_EQ(s.Rows(), 0);
  s.RemoveNewest();  // nothing to remove
  EXPECT_EQ(s.Rows(), 0);
}

TEST(BacklogStore, LinesOfRows) {
  BacklogStore s;
  s.Add("first", "");
  s.Add("second/nthird", "voice_a.ogg");
  s.Add("x,y", "v2.ogg");  // a comma in the text does not cut it
  struct Row {
    int row;
    bool inside;
    const char* text;
    bool hasVoice;
    const char* voice;
  };
  const Row rows[] = {
      {0, true, "first", false, ""}, {1, true, "", false, ""},         {2, true, "second", true, "voice_a.ogg"},
      {3, true, "third", true, ""},  // the voice only on the first line
      {4, true, "", true, ""},       {5, true, "x,y", true, "v2.ogg"}, {6, true, "", true, ""},
      {7, false, "", false, ""},     {-1, false, "", false, ""},
  };
  for (const Row& r : rows) {
    std::string text = "junk", voice = "junk";
    bool hasVoice = true;
    EXPECT_EQ(s.Line(r.row, text, voice, hasVoice), r.inside) << r.row;
    EXPECT_EQ(text, r.text) << r.row;
    EXPECT_EQ(voice, r.voice) << r.row;
    EXPECT_EQ(hasVoice, r.hasVoice) << r.row;
  }
  EXPECT_EQ(s.FirstRowOf(2), 5);
}

}  // namespace
}  // namespace sce
