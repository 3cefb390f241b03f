// Line breaks for translated text: at spaces, inside a word only when the
// word alone is wider than a line, never inside a ruby, the author's own
// "/n" kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message/PrintLayout.h"
#include "message/WordWrap.h"
#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

constexpr int kLimit = 400;

class WordWrapTest : public ::testing::Test {
 protected:
  WordWrapTest() {
    params.x = 40;
    params.y = 470;
    params.fontSize = 24;
    params.lineSpacing = 4;
    params.face = Utf8ToSjis("ＭＳ ゴシック");
  }
  std::string Wrap(const std::string& text, int startX = 40) {
    return WrapToWidth(fonts, text, params, startX, params.y, kLimit);
  }
  // The lines of a wrapped text and where each ends.
  std::vector<std::string> Lines(const std::string& wrapped) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = wrapped.find("/n", from)) != std::string::npos; from = at + 2)
      lines.push_back(wrapped.substr(from, at - from));
    lines.push_back(wrapped.substr(from));
    return lines;
  }
  int End(const std::string& line, int startX = 40) {
    return LayOutText(fonts, line, params, startX, params.y, nullptr, 0, 0).penX;
  }
  FreeTypeFontService fonts;
  PrintParams params;
};

TEST_F(WordWrapTest, TextThatFitsIsLeftAsItIs) {
  for (const std::string text : {"Hello.", "", "a  b", "ends with spaces  ", "Two/nlines", "/cFF0000Red/d text"})
    EXPECT_EQ(Wrap(text), text) << text;
}

TEST_F(WordWrapTest, LongTextBreaksAtSpacesAndEveryLineFits) {
  const std::string text =
      "The first train of the day has not come yet, and the platform is still empty and quiet. Nobody waits.";
  const std::string wrapped = Wrap(text);
  const std::vector<std::string> lines = Lines(wrapped);
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(End(lines[i]), kLimit) << lines[i];
    EXPECT_FALSE(lines[i].empty());
    EXPECT_NE(lines[i].front(), ' ') << "the space at a break goes: " << lines[i];
    // Each line is as long as it can be: its next word would not have fitted.
    if (i + 1 < lines.size()) {
      const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
      EXPECT_GT(End(lines[i] + " " + next), kLimit) << lines[i] << " | " << next;
    }
    joined += (i ? " " : "") + lines[i];
  }
  EXPECT_EQ(joined, text) << "only spaces became line breaks";
}

TEST_F(WordWrapTest, TheAuthorsLineBreaksStayAndStartANewLine) {
  const std::string text = "Short./nA second line that is long enough to need a break of its own somewhere here.";
  const std::vector<std::string> lines = Lines(Wrap(text));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Short.");
  for (const std::string& line : lines) EXPECT_LE(End(line), kLimit) << line;
}

TEST_F(WordWrapTest, AWordLongerThanALineBreaksByCharacters) {
  const std::string word(60, 'w');
  for (const std::string& text : {word, "Go " + word + " now", Utf8ToSjis("あいうえおかきくけこさしすせそたちつてと")}) {
    const std::vector<std::string> lines = Lines(Wrap(text));
    ASSERT_GE(lines.size(), 2u) << text;
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(End(line), kLimit) << line;
      EXPECT_FALSE(line.empty());
      joined += line;
    }
    std::string squeezed = text;
    std::erase(squeezed, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, squeezed) << "no character is lost or split";
  }
}

TEST_F(WordWrapTest, ARubyIsNeverSplitAndEscapesStayWithTheirText) {
  const std::string text = "Words words words words words /rKyoto Station:station/r words /%150big/d words words";
  const std::string wrapped = Wrap(text);
  EXPECT_NE(wrapped.find("/rKyoto Station:station/r"), std::string::npos) << wrapped;
  EXPECT_NE(wrapped.find("/%150big/d"), std::string::npos) << wrapped;
  for (const std::string& line : Lines(wrapped)) EXPECT_LE(End(line), kLimit) << line;
}

TEST_F(WordWrapTest, AJoinedTextContinuesItsLineAndBreaksWhenItMust) {
  // Continuing at x 300, "tiny" fits and "continuation" does not.
  const std::string wrapped = Wrap("tiny continuation", 300);
  EXPECT_EQ(wrapped, "tiny/ncontinuation");
  EXPECT_EQ(Wrap("overlong", 390), "/noverlong") << "a word that does not fit after the join goes below";
}

}  // namespace
}  // namespace sce
