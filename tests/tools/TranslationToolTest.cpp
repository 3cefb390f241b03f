// scetool translation extract: the table of a game's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/TextCodec.h"
#include "support/SampleGame.h"
#include "translation/TranslationTable.h"

namespace sce::test {
namespace {

// The caller gives just what follows "extract"; the program path and the fixed words are put in
// front of it here. The vector comes by value, so the insert leaves the caller's list alone.
RunResult Extract(std::vector<std::string> args) {
  args.insert(args.begin(), {BinaryDir() + "/scetool", "-q", "translation", "extract"});
  return RunProgram(args);
}

// A table that does not parse is a non-fatal failure here, since ASSERT needs a function returning
// void. The caller still gets the rows, so it checks their number before relying on them.
std::vector<translation::Row> ReadRows(const std::string& path) {
  std::vector<translation::Row> rows;
  std::string error;
  EXPECT_TRUE(translation::ReadTable(ReadText(path), path, rows, error)) << error;
  return rows;
}

class TranslationTool : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
  // half-built game.
  void SetUp() override { ASSERT_EQ(SampleGameInto(game).exitCode, 0); }
  TempDir dir{"translation_tool"};
  // Must stay below dir: members are initialized in declaration order and this one is built from
  // dir.
  std::string game = dir / "game";
};

TEST_F(TranslationTool, TheSampleGamesTableHoldsItsPrintAndChoiceTextsWithTheirHashes) {
  ASSERT_EQ(Extract({game, "-o", dir / "t.tsv"}).exitCode, 0);
  const std::vector<translation::Row> rows = ReadRows(dir / "t.tsv");
  ASSERT_FALSE(rows.empty());
  std::set<std::string> scripts;
  int choices = 0;
  for (const translation::Row& r : rows) {
    scripts.insert(r.script);
    // The comparison adds 0 or 1, so this counts the rows that are not from a Print.
    choices += r.item != translation::kPrintItem;
    // The hash is taken over the Shift-JIS bytes, while the table holds UTF-8, so the original is
    // converted back first.
    EXPECT_EQ(r.hash, translation::TextHash(Utf8ToSjis(r.original))) << r.script << ":" << r.line;
    EXPECT_TRUE(r.translation.empty());
    // The offset is where the statement starts in the script as the runtime reads it.
    EXPECT_GT(r.offset, 0);
  }
  EXPECT_GE(choices, 2) << "the sample game's Select texts";
  EXPECT_GE(scripts.size(), 2u) << "plain and compiled scripts";
  // rfind with position 0 can match at the very start alone, which makes it a prefix test.
  for (const std::string& s : scripts) EXPECT_EQ(s.rfind("sce/", 0), 0u) << s;
}

TEST_F(TranslationTool, StandardOutputAndWithOriginals) {
  ASSERT_EQ(Extract({game, "-o", dir / "a.tsv"}).exitCode, 0);
  ASSERT_EQ(Extract({game, "-o", dir / "b.tsv", "--with-originals"}).exitCode, 0);
  const std::vector<translation::Row> plain = ReadRows(dir / "a.tsv"), filled = ReadRows(dir / "b.tsv");
  ASSERT_EQ(plain.size(), filled.size());
  for (size_t i = 0; i < filled.size(); ++i) {
    EXPECT_EQ(filled[i].translation, filled[i].original);
    EXPECT_EQ(filled[i].offset, plain[i].offset);
  }
  // A relative -o is the caller's path, not one inside the game folder.
  ASSERT_EQ(RunProgram({"/bin/sh", "-c", "cd \"$1\" && \"$0\" -q translation extract \"$2\" -o rel.tsv",
                        BinaryDir() + "/scetool", dir.path().string(), game})
                .exitCode,
            0);
  EXPECT_EQ(ReadText(dir / "rel.tsv"), ReadText(dir / "a.tsv"));
  // Without -o the table goes to standard output.
  const std::string out = dir / "stdout.tsv";
  // The words after the -c script become $0, $1 and $2: the tool, the game folder and the output
  // file. The shell does the redirection.
  ASSERT_EQ(RunProgram({"/bin/sh", "-c", "\"$0\" -q translation extract \"$1\" > \"$2\"", BinaryDir() + "/scetool", game,
                        out})
                .exitCode,
            0);
  EXPECT_EQ(ReadText(out), ReadText(dir / "a.tsv"));
}

TEST_F(TranslationTool, ABadGameFolderIsExitTwoWithTheReason) {
  RunResult missing = Extract({dir / "nothing", "-o", dir / "t.tsv"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.stderrText.find("No such file or directory"), std::string::npos) << missing.stderrText;
  // This folder exists and has a system script, but the script sets no script folder, so the run
  // gets past the first case's failure and stops at the next.
  WriteText(dir / "bare/system.sce", "Wait(1);\r\n");
  RunResult bare = Extract({dir / "bare", "-o", dir / "t.tsv"});
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_NE(bare.stderrText.find("script folder"), std::string::npos) << bare.stderrText;
  // Both failing runs were given this same output path, so one check covers the two.
  EXPECT_FALSE(std::filesystem::exists(dir / "t.tsv"));
}

}  // namespace
}  // namespace sce::test
