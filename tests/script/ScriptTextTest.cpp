// Blanks, quotes and double-byte characters in the script's text helpers.
#include <gtest/gtest.h>

#include "script/ScriptPlace.h"
#include "script/ScriptText.h"
#include "script/Substitution.h"

namespace sce {
namespace {

TEST(ScriptText, StripBlanks) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {" Cmd ( 1 , \"a b\" ) ", "Cmd(1,a b)"},
      {"1,\"a b\"", "1,a b"},
      {"\"open", "open"},
      {"a\tb\r\nc", "abc"},
      {"\x82\xa0 x", "\x82\xa0x"},  // a double-byte pair stays whole
      {"\x82\x20", ""},             // ... only when its second byte is a trail byte
      {"\xb1x", "x"},               // a single high byte is a blank
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    StripBlanks(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(ScriptText, DoubleByteAwareSearch) {
  // 0x83 0x7B is one character whose second byte is '{'.
  const std::string text = "\x83{a{";
  EXPECT_EQ(FindText(text, "{"), 3);
  EXPECT_EQ(CountChars(text), 3);
  EXPECT_EQ(FindText("abcabc", "c", 3), 5);
  EXPECT_EQ(FindText("abc", "x"), -1);
  std::string r = "a\r\nb\r\n";
  ReplaceText("\r\n", "/n", r);
  EXPECT_EQ(r, "a/nb/n");
}

TEST(ScriptText, NumbersAndNames) {
  EXPECT_TRUE(IsNumericText("1+2*-3"));
  EXPECT_TRUE(IsNumericText(""));
  EXPECT_FALSE(IsNumericText("(1)"));
  EXPECT_FALSE(IsNumericText("$a+1"));
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("-3"));
  EXPECT_EQ(LeadingInt("5+1"), 5);
  EXPECT_EQ(LeadingInt("-3"), -3);
  EXPECT_EQ(LeadingInt("x"), 0);
  EXPECT_EQ(LeadingInt("99999999999"), INT32_MAX);
  EXPECT_EQ(LeadingInt("-99999999999"), INT32_MIN);
  EXPECT_TRUE(EqualsNoCase("PRINT", "print"));
  EXPECT_FALSE(EqualsNoCase("\x83\x61", "\x83\x41"));   // trail bytes are not letters
  EXPECT_TRUE(EqualsNoCase("\x82\x60x", "\x82\x81X"));  // full-width A and a
}

TEST(Substitution, ReplacesWholeNamesFromOneList) {
  CVarList list;
  list.Add("$a", "5");
  list.Add("$ab", "7");
  list.Add("$none", nullptr);
  list.Add("$p", "$a*2");
  list.Add("$Sys_bgm", "1");
  struct Case {
    std::string in, out;
    bool replaced;
  };
  const Case cases[] = {
      {"$a+$ab", "5+7", true},    {"$nothing+1", "$nothing+1", false},
      {"$none", "$none", false},   // a variable without value stays
      {"$p+$a", "5*2+5", true},    // a value holding names is expanded in turn
      {"$sys_bgm$a", "15", true},  // names are found without regard to case
      {"$a[1]", "$a[1]", false},   // '[' is a name byte: "$a[1" is another name
      {"x$", "x$", false},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(SubstituteVars(list, s), c.replaced) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(Substitution, SelfReferenceStopsAtTheBound) {
  CVarList list;
  list.Add("$x", "$y+1");
  list.Add("$y", "$x");
  std::string s = "$x";
  bool bound = false;
  EXPECT_TRUE(SubstituteVars(list, s, &bound));
  EXPECT_TRUE(bound);
  EXPECT_LE(s.size(), kMaxSubstitutedLength);
}

// A value holding hundreds of copies of its own name, substituted into a text
// that names it twice (the statement "$s = $s$s;"): each call must stop at
// the bound after a bounded amount of work. Before, one call took seconds and a
// script loop of such statements never ended; this many calls would not
// finish within the test's time.
TEST(Substitution, ValueNamingItselfManyTimesStopsAtOnce) {
  CVarList list;
  std::string copies;
  for (int i = 0; i < 400; ++i) copies += "$s";
  list.Add("$s", copies.c_str());
  for (int round = 0; round < 2000; ++round) {
    std::string s = "$s$s";
    bool bound = false;
    SubstituteVars(list, s, &bound);
    ASSERT_TRUE(bound);
    ASSERT_LE(s.size(), kMaxSubstitutedLength);
  }
}

// Within the bounds nothing changes: many different names, a value that
// expands into further names, and a text close to the length bound.
TEST(Substitution, ResultsWithinTheBoundsAreUnchanged) {
  CVarList list;
  std::string expected, text;
  for (int i = 0; i < 100; ++i) {
    std::string name = "$v" + std::to_string(i);
    list.Add(name, std::to_string(i * 3).c_str());
    text += name + "+";
    expected += std::to_string(i * 3) + "+";
  }
  bool bound = false;
  EXPECT_TRUE(SubstituteVars(list, text, &bound));
  EXPECT_FALSE(bound);
  EXPECT_EQ(text, expected);

  CVarList chain;
  chain.Add("$a", "$b$b");
  chain.Add("$b", "$c,$c");
  chain.Add("$c", std::string(1000, 'x').c_str());
  std::string s = "$a";
  EXPECT_TRUE(SubstituteVars(chain, s, &bound));
  EXPECT_FALSE(bound);
  std::string c(1000, 'x');
  EXPECT_EQ(s, c + "," + c + c + "," + c);
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

// Line and column of a byte as an author counts them: lines split at LF,
// a double-byte character one column (its second byte may look like "\n"'s
// neighbours or a letter, never like LF itself).
TEST(LineIndex, PlacesCountLinesAndCharacters) {
  const std::string text = "ab\r\n\x82\xa0x;\n\n\tz";
  struct Case {
    size_t offset;
    int line, column;
  };
  const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {3, 1, 4}, {4, 2, 1}, {6, 2, 2}, {7, 2, 3},
                        {9, 3, 1}, {10, 4, 1}, {11, 4, 2}, {99, 4, 3}};
  LineIndex index;
  for (const Case& c : cases) {
    TextPlace at = index.Place(text, c.offset);
    EXPECT_EQ(at.line, c.line) << c.offset;
    EXPECT_EQ(at.column, c.column) << c.offset;
  }
  // Another text is indexed afresh.
  EXPECT_EQ(index.Place("\n\n\nq", 3).line, 4);
}

}  // namespace
}  // namespace sce
