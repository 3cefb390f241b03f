// Self-voicing heard in --audio-out: V (or the player's setting) turns it on,
// a message without a voice is spoken (English and Japanese) until a click
// advances it, a focused choice is spoken, and the spoken mix repeats byte
// for byte.
#include <gtest/gtest.h>

#include <cmath>

#include "message/MessageGame.h"
#include "message/SpokenText.h"
#include "platform/TextCodec.h"

namespace sce::test {
namespace {

class SelfVoicing : public MessageGame {
 protected:
  // Root mean square of the left channel over [fromMs, toMs) of the mix tag.wav.
  double Rms(const std::string& tag, int fromMs, int toMs) const {
    const std::string wav = ReadText(dir_ / (tag + ".wav"));
    double sum = 0;
    size_t n = 0;
    for (size_t f = size_t(fromMs) * 441 / 10; f < size_t(toMs) * 441 / 10; ++f, ++n) {
      const size_t at = 44 + f * 4;
      if (at + 2 > wav.size()) break;
      double s = int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8);
      sum += s * s;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
  }
};

constexpr double kSpeech = 300;  // RMS well above silence, well below the synthesizer's level

TEST_F(SelfVoicing, AMessageWithoutAVoiceIsSpokenUntilItAdvances) {
  struct Case {
    const char* name;
    const char* text;  // UTF-8, shown at once (/w000) at 300 ms
    int keyMs;         // V: before the message, or while it is shown
  };
  const Case cases[] = {
      {"english", "/w000The runtime reads this message aloud because it has no voice of its own at all.", 20},
      {"japanese", "/w000この/rお話:おはなし/rには声がありませんので/n読み上げます。とても長いお知らせです。", 500},
  };
  const int clickMs = 1800;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGame(std::string("Title(){\n  Wait(300);\n  Print(") + c.text +
              ");\n  SetSysParam($sys_first, 1);\n  Wait(100000);\n}\n");
    Run("at " + std::to_string(c.keyMs) + " key V\nat " + std::to_string(clickMs) + " click 400 300\n" +
            Dump(clickMs + 100, "after"),
        3000, c.name, true);
    const int speechFrom = std::max(300, c.keyMs);
    EXPECT_FALSE(Audible(c.name, 0, speechFrom - 10)) << "nothing before the message";
    EXPECT_GT(Rms(c.name, speechFrom + 100, clickMs - 50), kSpeech) << "speech while the message is shown";
    EXPECT_EQ(Value(DumpFile("after"), "$sys_first"), "1") << "the click advanced the message";
    EXPECT_FALSE(Audible(c.name, clickMs + 60, 3000)) << "silence once it advanced";
    EXPECT_EQ(LogLines("self-voicing on"), 1) << log_;
  }
}

TEST_F(SelfVoicing, IsOffUntilVAndTheSameRunSoundsTheSame) {
  const std::string game =
      "Title(){\n  Wait(300);\n  Print(/w000Nobody asked for this message to be read aloud.);\n"
      "  Wait(100000);\n}\n";
  WriteGame(game);
  Run("", 1500, "quiet", true);
  EXPECT_FALSE(Audible("quiet", 0, 1500));
  Run("at 20 key V\n", 1500, "first", true);
  Run("at 20 key V\n", 1500, "second", true);
  EXPECT_GT(Rms("first", 400, 1400), kSpeech);
  EXPECT_TRUE(ReadText(dir_ / "first.wav") == ReadText(dir_ / "second.wav")) << "the speech repeats exactly";
  // V again turns it off: the speech stops at once.
  Run("at 20 key V\nat 800 key V\n", 1500, "off", true);
  EXPECT_GT(Rms("off", 400, 780), kSpeech);
  EXPECT_FALSE(Audible("off", 850, 1500));
}

// The player's settings turn it on from the start, and its key can be another.
TEST_F(SelfVoicing, TheSettingTurnsItOnAndTheKeyCanBeRebound) {
  WriteGame("Title(){\n  Wait(300);\n  Print(/w000The settings asked for every text to be read aloud to the player.);\n"
            "  Wait(100000);\n}\n");
  WriteText(dir_ / "settings.toml", "[accessibility]\nself_voicing = true\n[keys]\nself_voicing = \"Y\"\n");
  const std::vector<std::string> settings = {"--settings", dir_ / "settings.toml"};
  Run("at 800 key V\n", 1500, "unbound", true, settings);
  EXPECT_GT(Rms("unbound", 400, 1400), kSpeech) << "on from the start; V is no longer its key";
  Run("at 800 key Y\n", 1500, "rebound", true, settings);
  EXPECT_GT(Rms("rebound", 400, 780), kSpeech);
  EXPECT_FALSE(Audible("rebound", 850, 1500)) << "Y turned it off";
  EXPECT_EQ(LogLines("self-voicing off"), 1) << log_;
}

TEST_F(SelfVoicing, TheFocusedChoiceIsSpoken) {
  WriteGame(
      "Title(){\n  $ans = Select(はい, いいえ, たぶん);\n  Wait(100000);\n}\n",
      "SetSysParam($select_offbmp, ./gfb/system/sel_off.gfb);\nSetSysParam($select_onbmp, ./gfb/system/sel_on.gfb);\n"
      "SetSysParam($select_fontsize, 20);\nSetSysParam($select_color, 16777215);\n"
      "SetSysParam($select_width, 500);\nSetSysParam($select_height, 40);\n");
  FileSystem fs;
  WritePicture(fs, Game() + "/gfb/system/sel_off.gfb", 500, 40, 0x203040);
  WritePicture(fs, Game() + "/gfb/system/sel_on.gfb", 500, 40, 0x806020);
  // The buttons are 500 x 40 from (150, 190), 50 apart.
  Run("at 20 key V\nat 600 move 400 210\nat 1400 move 400 260\n", 2200, "choice", true);
  EXPECT_FALSE(Audible("choice", 0, 590)) << "nothing is focused yet";
  EXPECT_GT(Rms("choice", 620, 900), kSpeech) << "the first choice";
  EXPECT_GT(Rms("choice", 1420, 1700), kSpeech) << "the second choice";
}

TEST(SpokenText, LeavesTheMarkupOutAndReadsRubyByItsReading) {
  struct Case {
    const char* markup;
    const char* spoken;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"/bbold/d and /c00FF00green", "bold and green"},
      {"big /%150text/w020 slow/a001000", "big text slow"},
      {"one/ntwo/j", "one two"},
      {"/r漢字:かんじ/rを読む", "かんじを読む"},
      {"/rno reading/r left", " left"},
      {"open /rruby", "open ruby"},
      {"a /x stays", "a /x stays"},
      {"cut /c12", "cut "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SjisToUtf8(SpokenText(Utf8ToSjis(c.markup))), c.spoken) << c.markup;
}

}  // namespace
}  // namespace sce::test
