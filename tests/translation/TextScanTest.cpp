// The texts of a script, found where the interpreter's reader finds them.
#include <gtest/gtest.h>

#include "script/StatementCut.h"
#include "translation/TextScan.h"
#include "translation/TranslationTable.h"

namespace sce::translation {
namespace {

TEST(TextScan, PrintAndSelectTextsAtTheirStatementOffsetsAndLines) {
  const std::string script =
      "Title(){\r\n"                                  // line 1
      "  // Print(not this);\r\n"                     // 2: a comment
      "  Print(\x82\xA0\x82\xA2, voice.ogg);\r\n"     // 3: text and voice
      "  print( two\r\n   lines );\r\n"                // 4-5: CR LF inside a Print
      "  $n += 1;\r\n"                                // 6: not a text
      "  $c = Select(yes, \"no way\", );\r\n"         // 7: three choices, the last empty
      "  Print();\r\n"                                // 8: empty: left out
      "  Wait(10);\r\n"
      "}\r\n";
  const std::vector<FoundText> found = ScanTexts(script);
  ASSERT_EQ(found.size(), 4u);
  const struct {
    int line, item;
    std::string text, statementStart;
  } expected[] = {
      {3, kPrintItem, "\x82\xA0\x82\xA2", "Print(\x82\xA0"},
      {4, kPrintItem, " two/nlines ", "print( two"},
      {7, 1, "yes", "$c = Select"},
      {7, 2, "no way", "$c = Select"},  // blanks stay only inside quotes, as the runtime reads it
  };
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].line, expected[i].line) << i;
    EXPECT_EQ(found[i].item, expected[i].item) << i;
    EXPECT_EQ(found[i].sjis, expected[i].text) << i;
    EXPECT_EQ(script.compare(size_t(found[i].offset), expected[i].statementStart.size(), expected[i].statementStart),
              0)
        << i << " at " << found[i].offset;
  }
}

TEST(TextScan, EveryOffsetIsOneTheStatementReaderStopsAt) {
  const std::string script = "a(){ Print(x); { Print(y) } b; } Print(z);\nPrint(unterminated)";
  std::vector<int> starts;
  StatementCut cut;
  for (size_t from = 0; CutNextStatement(script, from, cut); from = cut.next) starts.push_back(cut.start);
  const std::vector<FoundText> found = ScanTexts(script);
  ASSERT_EQ(found.size(), 3u) << "the unterminated last statement is never run";
  for (const FoundText& f : found)
    EXPECT_NE(std::find(starts.begin(), starts.end(), f.offset), starts.end()) << f.offset;
  // Only a ')' that ends the statement is dropped, as the runtime reads it.
  EXPECT_EQ(found[1].sjis, "y) ");
}

TEST(TextScan, WhatAStatementShows) {
  EXPECT_TRUE(TextsOfStatement("Print(a,b)").isPrint);
  EXPECT_EQ(TextsOfStatement("Print(a,b)").texts, std::vector<std::string>{"a"});
  EXPECT_EQ(TextsOfStatement("$x=Select(a,b)").texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(TextsOfStatement("Select").texts.empty());
  EXPECT_TRUE(TextsOfStatement("PlaySound(1,a.ogg)").texts.empty());
  EXPECT_TRUE(TextsOfStatement("$x=Print").texts.empty());
  EXPECT_TRUE(TextsOfStatement("").texts.empty());
}

}  // namespace
}  // namespace sce::translation
