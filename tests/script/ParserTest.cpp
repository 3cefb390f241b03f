// The lexical layer: statements cut from the raw text, tokens cut from a
// statement, with the language's blank, quote and parenthesis rules.
#include <gtest/gtest.h>

#include "ScriptHarness.h"

namespace sce {
namespace {

// One statement as ReadStatement left it in script.statement, paired with the character that its
// end flag stands for.
struct Read {
  std::string text;
  char terminator;
};

// Loads the text as r.sce and collects statements until ReadStatement returns false. Text after
// the last terminator therefore yields no entry: "ok; tail" gives only "ok". The '}' is the
// fallback when neither the semicolon flag nor the open flag is set, so no closing flag is tested
// here.
std::vector<Read> ReadAll(test::ScriptHarness& h, const std::string& text) {
  h.Write("r.sce", text);
  h.engine.LoadScript("./r.sce");
  std::vector<Read> out;
  while (h.engine.ReadStatement()) {
    uint32_t f = h.engine.script.flags;
    out.push_back({h.engine.script.statement, f & stmt::kEndSemicolon ? ';' : f & stmt::kEndOpen ? '{' : '}'});
  }
  return out;
}

TEST(Parser, ReadsStatements) {
  test::ScriptHarness h("parse_read");
  struct Case {
    std::string text;
    std::vector<Read> expected;
  };
  const Case cases[] = {
      {"a;b{c}", {{"a", ';'}, {"b", '{'}, {"c", '}'}}},
      {"Cmd(1,\r\n    2,\r\n\t3);", {{"Cmd(1,\r\n2,\r\n3)", ';'}}},
      {"x;// comment at the end", {{"x", ';'}}},
      {"x;//c\r\n  y;", {{"x", ';'}, {"y", ';'}}},
      {"a/b;", {{"a/b", ';'}}},
      {"tail", {}},
      {"ok; tail", {{"ok", ';'}}},
      {"\x82\xa0x;", {{"x", ';'}}},      // blanks are skipped before pairs are recognised
      {"a\x83{b;", {{"a\x83{b", ';'}}},  // the '{' is the second byte of a pair
      {";;", {{"", ';'}, {"", ';'}}},
      {"  }", {{"", '}'}}},
      {"a\nb;", {{"a\nb", ';'}}},
  };
  for (const Case& c : cases) {
    auto got = ReadAll(h, c.text);
    ASSERT_EQ(got.size(), c.expected.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.expected[i].text) << c.text;
      EXPECT_EQ(got[i].terminator, c.expected[i].terminator) << c.text;
    }
  }
}

TEST(Parser, OverlongStatementIsCutAndTheNextOneReadsWhole) {
  test::ScriptHarness h("parse_long");
  ASSERT_TRUE(h.platform.Diag().OpenLog(h.dir / "log.txt"));
  // The second statement is 'x' and 750 double-byte pairs: cut after 511
  // pairs, never inside one.
  auto got = ReadAll(h, std::string(2000, 'a') + ";x" + std::string(1500, '\x82') + "\xa0;next;");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].text, std::string(1023, 'a'));
  EXPECT_EQ(got[1].text, "x" + std::string(1022, '\x82'));
  EXPECT_EQ(got[2].text, "next");
  // The cut shortens the stored text but not the distance read. The second statement starts at
  // 2001 and takes 1 + 1500 + 1 bytes, its ';' is at 3503, so "next" starts at 3504.
  EXPECT_EQ(h.engine.script.statementStart, 3504);
  // Two cut statements, one diagnostic line.
  h.platform.Diag().OpenLog(h.dir / "other.txt");
  const std::string log = test::ReadText(h.dir / "log.txt");
  EXPECT_NE(log.find("diag\tstatement longer than 1023 bytes cut: ./r.sce:0"), std::string::npos) << log;
  // Searching from position 1 skips the line's own leading "diag", so a hit would be a second
  // diagnostic.
  EXPECT_EQ(log.find("diag", 1), std::string::npos) << log;
}

TEST(Parser, Tokens) {
  test::ScriptHarness h("parse_tokens");
  // With $a known and $b missing, the compound assignments show both outcomes: "$a += 5" is
  // rewritten to "3+5", while "$b -= 5" keeps the name as "$b-5". The target token itself is not
  // substituted.
  h.engine.SetScopeString(0, "$a", "3");
  struct Case {
    std::string statement;
    std::vector<std::string> tokens;  // "<null>" for an absent target
    uint32_t flags;                   // kind flags and index expected
  };
  const uint32_t cmd = stmt::kCommand, kw = stmt::kKeyword, asg = stmt::kAssignment | stmt::kDollar;
  // Token 0 is the assignment target, null when there is none, and the command name or value
  // follows. Blanks outside quotes are dropped, except in Print arguments, which keep them. Quotes
  // do not protect a comma: "x,y" still becomes two tokens. An unknown name such as Cmd sets no
  // kind flag.
  const Case cases[] = {
      {"$a += 5", {"$a", "3+5"}, asg},
      {"$b -= 5", {"$b", "$b-5"}, asg},
      {"$a %= 5", {"$a%", "5"}, asg},  // not a compound assignment
      {" Cmd ( 1 , \"a b\" ) ", {"<null>", "Cmd", "1", "a b"}, 0},
      {"Print(Hello, big world)", {"<null>", "Print", "Hello", " big world"}, stmt::kPrint},
      {"Print(a) ", {"<null>", "Print", "a) "}, stmt::kPrint},
      {"print(x\r\ny)", {"<null>", "print", "x/ny"}, stmt::kPrint},
      {"Cmd()", {"<null>", "Cmd", ""}, 0},
      {"Cmd", {"<null>", "Cmd"}, 0},
      {"Cmd(a,(b))", {"<null>", "Cmd", "a", "(b)"}, 0},
      {"Cmd(\"x,y\")", {"<null>", "Cmd", "x", "y"}, 0},
      {"IF($a==3)", {"<null>", "IF", "3==3"}, kw | kIf},
      {"return", {"<null>", "return"}, kw | kReturn},
      {"SETSYSPARAM(x, y)", {"<null>", "SETSYSPARAM", "x", "y"}, cmd | 7},
      {"$x = Random(10)", {"$x", "Random", "10"}, asg | cmd | 68},
      {"$t = hello world", {"$t", "helloworld"}, asg},
      {"$q = \"a b\"", {"$q", "a b"}, asg},
      {"ClearText", {"<null>", "ClearText"}, cmd | 72},
      {"$nothing", {}, asg},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    // Sets the end flag as if the statement had just been read and clears the kind bits of the
    // previous case. The comparison of the whole word below then proves that parsing adds its bits
    // without losing the terminator.
    h.engine.script.flags = stmt::kEndSemicolon;
    h.engine.ParseStatement(c.statement);
    std::vector<std::string> got;
    for (int i = 0; i < h.engine.ArgCount(); ++i) {
      const char* t = h.engine.StrArg(i);
      got.push_back(t ? t : "<null>");
    }
    EXPECT_EQ(got, c.tokens) << c.statement;
    EXPECT_EQ(h.engine.script.flags, c.flags | stmt::kEndSemicolon) << c.statement;
  }
}

TEST(Parser, IntArgs) {
  test::ScriptHarness h("parse_intargs");
  h.engine.SetSysString("$sys_x", "5");
  h.engine.ParseStatement("Cmd(0x1A, 0xffffffff, 0x10+1, $sys_x*2, 2+3*4, (2+3*4), , $unknown+1)");
  // Indexes 0 and 1 are the absent target and "Cmd", both 0. Hexadecimal is read only when it
  // stands alone, so 0x10+1 gives 0. 2+3*4 gives 14, but in parentheses it gives 20, as working
  // from left to right does. An empty argument is 0, an unknown variable counts as 0, and index 10
  // lies past the last token.
  const int expected[] = {0, 0, 26, -1, 0, 10, 14, 20, 0, 1, 0};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(h.engine.IntArg(i), expected[i]) << i;
  EXPECT_EQ(h.engine.StrArg(11), nullptr);
}

}  // namespace
}  // namespace sce
