#include <gtest/gtest.h>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

TEST(ShiftJis, LeadBytes) {
  for (int c = 0; c < 256; ++c) {
    bool expected = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    EXPECT_EQ(IsDoubleByteLead(static_cast<uint8_t>(c)), expected) << c;
  }
  EXPECT_EQ(CharLength("\x82\xA0x", 0), 2u);
  EXPECT_EQ(CharLength("\x82\xA0x", 2), 1u);
  EXPECT_EQ(CharLength("\x82", 0), 1u);  // a lead byte cut off by the end stays one byte
}

TEST(TextCodec, ConvertsBothWays) {
  struct Case {
    const char* sjis;
    const char* utf8;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\x82\xA0\x82\xA2", "あい"},
      {"\x83\x51\x81\x5B\x83\x80", "ゲーム"},
      {"\x81\x60", "～"},  // the Microsoft table: FULLWIDTH TILDE, not WAVE DASH
      {"\x87\x40", "①"},  // NEC special characters
      {"\xB1\xB2", "ｱｲ"},  // half-width katakana are single bytes
      {"\x82\xA0" "A\x82\xA2", "あAい"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
  }
}

TEST(TextCodec, EveryDoubleByteCodeRoundTrips) {
  int converted = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsDoubleByteLead(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      std::string s{char(lead), char(trail)};
      std::string u = SjisToUtf8(s);
      if (u == "\xEF\xBF\xBD") continue;  // unassigned code
      ++converted;
      // Codes with a duplicate in the table (NEC/IBM extensions) map back to one of them;
      // what must hold is that the text survives a second round.
      EXPECT_EQ(SjisToUtf8(Utf8ToSjis(u)), u) << std::hex << lead << trail;
    }
  }
  EXPECT_GT(converted, 7000);
}

TEST(TextCodec, CodePointsAndBadInput) {
  auto cps = SjisToCodePoints("A\x82\xA0\x81\x60");
  ASSERT_EQ(cps.size(), 3u);
  EXPECT_EQ(cps[0], U'A');
  EXPECT_EQ(cps[1], U'あ');
  EXPECT_EQ(cps[2], U'\uFF5E');
  EXPECT_EQ(SjisCharToCodePoint("\x85\x40"), U'\uFFFD');  // unassigned
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");      // cut-off lead byte
  EXPECT_EQ(Utf8ToSjis("a😀b"), "a?b");                  // nothing in CP932
}

}  // namespace
}  // namespace sce
