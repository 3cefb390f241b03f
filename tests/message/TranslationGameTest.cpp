// A translation table over a fixture game: the table made by scetool, filled
// in, and the headless binary showing its texts (wrapped inside the message
// area), its choices, and the originals where the table has nothing or the
// script changed.
#include <gtest/gtest.h>

#include "message/MessageGame.h"
#include "platform/TextCodec.h"
#include "translation/TranslationTable.h"

namespace sce::test {
namespace {

// The window's frame is 700 pixels wide here and its text starts at x 40, so
// the area ends 40 pixels before the frame's right edge; the click-wait mark
// and the window's buttons stand to the right of the frame.
constexpr int kRightLimit = 660, kFrameWidth = 700;
constexpr int kLineHeight = 24 + 4;  // $Print_fontsize + $Print_lfsp

const char* kEnglish =
    "Good morning. The first train of the day has not come yet, and the platform is still empty and quiet.";

class TranslationGame : public MessageGame {
 protected:
  void SetUp() override {
    WriteGame(
        "Title(){\n"
        "  Print(おはよう。);\n"
        "  $ans = Select(はい, いいえ);\n"
        "  Print(またね。);\n"
        "}\n",
        "SetSysParam($Print_wait, 0);\n"
        "SetSysParam($select_offbmp, ./gfb/system/sel_off.gfb);\nSetSysParam($select_onbmp, ./gfb/system/sel_on.gfb);\n"
        "SetSysParam($select_fontsize, 20);\nSetSysParam($select_color, 16777215);\n"
        "SetSysParam($select_width, 500);\nSetSysParam($select_height, 40);\n");
    FileSystem fs;
    ASSERT_TRUE(WriteOpaquePicture(fs, Game() + "/gfb/system/txt_base.gfb", kFrameWidth, 150, kFrameColour));
    WritePicture(fs, Game() + "/gfb/system/sel_off.gfb", 500, 40, 0x203040);
    WritePicture(fs, Game() + "/gfb/system/sel_on.gfb", 500, 40, 0x806020);
  }

  // The table scetool makes of the game, read back.
  std::vector<translation::Row> Extract() {
    RunResult r = RunProgram({BinaryDir() + "/scetool", "-q", "translation", "extract", Game(), "-o", dir_ / "t.tsv"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<translation::Row> rows;
    std::string error;
    EXPECT_TRUE(translation::ReadTable(ReadText(dir_ / "t.tsv"), "t.tsv", rows, error)) << error;
    return rows;
  }
  // The rows with translations, as the game folder's table.
  void Install(const std::vector<translation::Row>& rows, const std::string& name = "en.tsv") {
    WriteText(Game() + "/translation/" + name, translation::WriteTable(rows));
  }
  // The first message at 300 ms, the choice at 1000 ms; every run starts
  // afresh (text read by an earlier run would show in another colour).
  void Play(const std::string& tag) {
    std::filesystem::remove_all(Game() + "/dat");
    std::filesystem::remove_all(Game() + "/dat_c");
    std::filesystem::remove(Game() + "/scr/main.sf0");
    Run(Shot(300, tag + "_text") + "at 500 click 700 420\n" + Shot(1000, tag + "_choice"), 1100, tag);
  }
  Rows Lines(const std::string& shot) { return TextRows(shot, kTextX, kTextY, kRightLimit, 600); }
  // Bright pixels (the text is white) in a rectangle.
  int Bright(const std::string& shot, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += (Pixel(shot, x, y) & 0xFF) > 0x80;
    return n;
  }
  int ChoicePixels(const std::string& shot) {
    int n = 0;
    for (int y = 215; y < 255; ++y)
      for (int x = 150; x < 650; ++x) n += (Pixel(shot, x, y) & 0xFFFFFF) > 0xC0C0C0;
    return n;
  }
};

TEST_F(TranslationGame, EnglishTextIsShownWrappedInsideTheMessageAreaAndChoicesTranslated) {
  Play("original");
  const Rows original = Lines("original_text");
  ASSERT_GE(original.first, kTextY);
  EXPECT_LT(original.last, kTextY + kLineHeight) << "the original is one line";
  const int originalChoice = ChoicePixels("original_choice");
  ASSERT_GT(originalChoice, 0);

  std::vector<translation::Row> rows = Extract();
  ASSERT_EQ(rows.size(), 4u);  // two texts and two choices
  EXPECT_EQ(rows[0].original, "おはよう。");
  rows[0].translation = kEnglish;
  EXPECT_EQ(rows[1].item, 1);
  rows[1].translation = "Yes, of course, with all my heart";
  Install(rows);
  Play("english");
  const Rows english = Lines("english_text");
  EXPECT_GE(english.first, kTextY);
  EXPECT_LT(english.first, kTextY + kLineHeight / 2) << "the first line stands where the original's does";
  EXPECT_GE(english.last, kTextY + kLineHeight) << "the English text goes on below the first line";
  EXPECT_LT(english.last, kTextY + 3 * kLineHeight);
  EXPECT_GT(TextPixels("english_text", kTextX, kTextY + kLineHeight, kRightLimit, kTextY + 2 * kLineHeight), 0);
  EXPECT_GT(Bright("english_text", kRightLimit - 100, kTextY, kRightLimit, kTextY + kLineHeight), 0)
      << "the first line is filled up to near the end of the area";
  EXPECT_EQ(Bright("english_text", kRightLimit, kTextY, kFrameWidth, 600), 0)
      << "nothing is drawn past the end of the message area";
  EXPECT_NE(ChoicePixels("english_choice"), originalChoice) << "the choice shows its translation";
  // The second message and the second choice have no translation: one line each.
  EXPECT_EQ(LogLines("no translation of the choice 2; the original is shown at "), 1) << log_;
  EXPECT_EQ(LogLines("no translation of the text"), 0) << "the second message was not reached";
}

TEST_F(TranslationGame, AChangedOriginalShowsTheOriginalWithOneDiagLine) {
  std::vector<translation::Row> rows = Extract();
  ASSERT_FALSE(rows.empty());
  rows[0].translation = kEnglish;
  Install(rows);
  // The author changes the first text after the table was made; its place stays.
  std::string script = ReadText(Game() + "/scr/main.sce");
  const std::string before = Utf8ToSjis("おはよう。"), after = Utf8ToSjis("おはよう！");
  ASSERT_EQ(before.size(), after.size());
  script.replace(script.find(before), before.size(), after);
  WriteText(Game() + "/scr/main.sce", script);
  Play("changed");
  const Rows shown = Lines("changed_text");
  ASSERT_GE(shown.first, kTextY);
  EXPECT_LT(shown.last, kTextY + kLineHeight) << "the original, one line, is shown";
  EXPECT_EQ(LogLines("the original text changed since the translation was made; the original is shown at "), 1)
      << log_;
}

TEST_F(TranslationGame, ABadTableInTheGameFolderIsNamedAndTheOriginalsShown) {
  Play("original");
  WriteText(Game() + "/translation/bad.tsv",
            std::string(translation::kHeader) + "\nscr/main.sce\t10\t2\tprint\t0123\tx\ty\n");
  Play("bad");
  EXPECT_EQ(LogLines("translation/bad.tsv:2: the hash \"0123\" is not 16 hex digits; the table is not used"), 1)
      << log_;
  EXPECT_TRUE(ReadText(dir_ / "bad_text.png") == ReadText(dir_ / "original_text.png"));
}

TEST_F(TranslationGame, ABadTableNamedOnTheCommandLineStopsTheStart) {
  WriteText(dir_ / "bad.tsv", "script\toffset\n");
  RunResult r = RunProgram({SceBinary(), "--headless", "--game", Game(), "--until", "100", "--translation",
                            dir_ / "bad.tsv"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("bad.tsv:1: not a translation table"), std::string::npos) << r.stderrText;
  // A good one is used in place of the game folder's tables (here: none).
  std::vector<translation::Row> rows = Extract();
  rows[0].translation = kEnglish;
  WriteText(dir_ / "good.tsv", translation::WriteTable(rows));
  WriteText(dir_ / "shot.input", Shot(300, "named"));
  r = RunProgram({SceBinary(), "--headless", "--game", Game(), "--until", "400", "--translation", dir_ / "good.tsv",
                  "--input", dir_ / "shot.input", "--text-out", dir_ / "text.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_GE(Lines("named").last, kTextY + kLineHeight);
  // The text stream gets the text shown: the translation, with its line break.
  const std::string stream = ReadText(dir_ / "text.jsonl");
  EXPECT_NE(stream.find("Good morning. The first train"), std::string::npos) << stream;
  EXPECT_EQ(stream.find(Utf8ToSjis("おはよう")), std::string::npos) << stream;
  EXPECT_EQ(stream.find("おはよう"), std::string::npos) << stream;
}

}  // namespace
}  // namespace sce::test
