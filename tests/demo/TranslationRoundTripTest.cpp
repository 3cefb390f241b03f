// The translation overlay on the sample game: the table scetool extracts,
// filled with the original texts, must show the very same screens as no
// table at all, with every text found at its place and hash; the same table
// with other texts shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/SampleGame.h"
#include "translation/TranslationTable.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

constexpr int kUntil = 34000;

// The title's first button, then a click every 300 ms on a spot no button
// covers, through the first texts up to the choice; a screenshot a second.
std::string Input(const std::string& dir) {
  std::string in = "at 1660 move 135 452\nat 1700 click 135 452\n";
  for (int t = 2000; t < kUntil; t += 300) in += "at " + std::to_string(t) + " click 700 420\n";
  for (int t = 1000; t < kUntil; t += 1000)
    in += "at " + std::to_string(t) + " screenshot " + dir + "/" + std::to_string(t) + ".png\n";
  return in;
}

RunResult Play(const std::string& game, const std::string& out) {
  fs::create_directories(out);
  WriteText(out + "/input", Input(out));
  return RunProgram({SceBinary(), "--headless", "--game", game, "--input", out + "/input", "--until",
                     std::to_string(kUntil), "--log", out + "/log"});
}

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = 0; (at = text.find(fragment, at)) != std::string::npos; at += fragment.size()) ++n;
  return n;
}

TEST(TranslationRoundTrip, ATableOfTheOriginalsShowsTheSameScreens) {
  TempDir dir("translation_round_trip");
  const std::string plain = dir / "plain", translated = dir / "translated", other = dir / "other";
  for (const std::string& game : {plain, translated, other}) ASSERT_EQ(SampleGameInto(game).exitCode, 0);
  fs::create_directories(translated + "/translation");
  RunResult extract = RunProgram({BinaryDir() + "/scetool", "-q", "translation", "extract", translated, "-o",
                                  translated + "/translation/same.tsv", "--with-originals"});
  ASSERT_EQ(extract.exitCode, 0) << extract.stderrText;

  std::vector<translation::Row> rows;
  std::string error;
  ASSERT_TRUE(translation::ReadTable(ReadText(translated + "/translation/same.tsv"), "same.tsv", rows, error)) << error;
  for (translation::Row& row : rows) row.translation = row.item == translation::kPrintItem ? "Translated." : "Choice";
  fs::create_directories(other + "/translation");
  WriteText(other + "/translation/other.tsv", translation::WriteTable(rows));

  RunResult a = Play(plain, dir / "a"), b = Play(translated, dir / "b"), c = Play(other, dir / "c");
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  ASSERT_EQ(c.exitCode, 0) << c.stderrText;
  const std::string log = ReadText(dir / "b/log");
  EXPECT_EQ(Count(log, "translation: "), 1) << "the table was read";
  EXPECT_EQ(Count(log, "no translation"), 0) << log;
  EXPECT_EQ(Count(log, "changed since the translation was made"), 0) << log;
  int shots = 0, changed = 0;
  for (int t = 1000; t < kUntil; t += 1000) {
    const std::string name = "/" + std::to_string(t) + ".png";
    const std::string shotA = ReadText(dir / "a" + name), shotB = ReadText(dir / "b" + name);
    ASSERT_FALSE(shotA.empty()) << name;
    EXPECT_TRUE(shotA == shotB) << "the screens differ at " << t << " ms";
    changed += ReadText(dir / "c" + name) != shotA;
    ++shots;
  }
  EXPECT_GT(shots, 30);
  // The title comes first; from the first text on, the other table's texts show.
  EXPECT_GT(changed, shots / 2) << "the texts of the table are shown";
}

}  // namespace
}  // namespace sce::test
