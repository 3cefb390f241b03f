// The menu pages in a fixture game run by the headless binary: the walk from
// the title through the game and its menus, the settings taking effect in the
// game, and the settings kept through the system data into the next run.
#include <algorithm>

#include "message/MessageGame.h"
#include "pages/PagePictures.h"

namespace sce::test {
namespace {

constexpr uint32_t kTitleBase = 0x203040, kConfigBase = 0x304020, kMenuBase = 0x102040, kSaveBase = 0x402020,
                   kLoadBase = 0x204020;

class PageGame : public MessageGame {
 protected:
  void WriteMenuGame(const std::string& extraSystem = "") {
    WriteGame(
        "Title(){\n"
        "  SetPage(1,0);\n"
        "}\n"
        "Start(){\n"
        "  PlayBgm(./ogg/bgm/theme.wav, 0);\n"
        "  Print(ABCDEFGHIJ);\n"
        "  SetSysParam($sys_after1, 1);\n"
        "  Print(KLMNOPQRST);\n"
        "  SetSysParam($sys_after2, 1);\n"
        "  Wait(100000);\n"
        "}\n",
        "SetSysParam($sys_startfunction, Start);\nSetSysParam($sys_dispeff, 1);\n"
        "SetSysParam($sys_bgm, 1);\nSetSysParam($sys_bgmvol, 10000);\nSetSysParam($sys_savepage, 3);\n" +
            extraSystem);
    FileSystem fs;
    ASSERT_TRUE(WriteMenuPagePictures(fs, Game()));
    WriteVoice("ogg/bgm/theme.wav", 3000);
  }
  // The colour at (x, y) within one step per channel of the expected one.
  bool Near(const std::string& shot, int x, int y, uint32_t rgb) {
    uint32_t p = Pixel(shot, x, y);
    for (int s : {0, 8, 16}) {
      int d = int((p >> s) & 0xFF) - int((rgb >> s) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  }
  // The player moves the pointer onto a button before clicking it.
  std::string Click(int ms, int x, int y) const {
    const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return "at " + std::to_string(ms - 40) + " move" + at + "at " + std::to_string(ms) + " click" + at;
  }
  // The loudest sample of the mix written by Run between the two times (16-bit stereo at 44100 Hz).
  int Peak(const std::string& tag, int fromMs, int toMs) const {
    const std::string wav = test::ReadText(dir_ / (tag + ".wav"));
    int peak = 0;
    for (size_t f = size_t(fromMs) * 441 / 10; f < size_t(toMs) * 441 / 10; ++f) {
      const size_t at = 44 + f * 4;
      if (at + 2 > wav.size()) break;
      int v = int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8);
      peak = std::max(peak, v < 0 ? -v : v);
    }
    return peak;
  }
  std::string At(int ms, const std::string& event) const { return "at " + std::to_string(ms) + " " + event + "\n"; }
};

TEST_F(PageGame, TitleGameConfigurationSystemMenuBacklogAndBack) {
  WriteMenuGame();
  std::string in = Shot(700, "title") + Dump(700, "title");
  in += Click(800, 100, 450);  // new game
  in += Shot(2000, "game") + At(2100, "key ESCAPE") + Shot(2400, "config") + Dump(2400, "config");
  in += Click(2500, 510, 500) + Shot(2700, "menu") + Dump(2700, "menu");       // the system menu
  in += Click(2800, 60, 500) + Shot(3000, "backlog") + Dump(3000, "backlog");  // back, with the backlog
  in += At(3100, "rclick") + Shot(3300, "back") + Dump(3300, "back");
  in += At(3400, "rclick") + Shot(3600, "menu2") + Dump(3600, "menu2");  // the menu opens where it was left
  Run(in, 3800);

  EXPECT_EQ(Pixel("title", 10, 10), kTitleBase);
  EXPECT_TRUE(Near("title", 100, 450, ButtonColour(1, 0)));
  EXPECT_TRUE(Near("title", 630, 450, ButtonColour(5, 0)));
  // The game: the background and the message window, no menu left.
  EXPECT_EQ(Pixel("game", 10, 10), 0u);
  EXPECT_EQ(Pixel("game", 10, 500), kFrameShown);
  EXPECT_EQ(Value(DumpFile("title"), "$sys_savepage"), "3");
  // The configuration from the game: both tabs and the four bottom-left buttons.
  EXPECT_EQ(Pixel("config", 10, 10), kConfigBase);
  EXPECT_EQ(Pixel("config", 520, 100), ButtonColour(2, 0));
  EXPECT_EQ(Pixel("config", 640, 100), ButtonColour(3, 0));
  EXPECT_EQ(Pixel("config", 60, 500), ButtonColour(70, 0));
  EXPECT_EQ(Pixel("config", 200, 500), ButtonColour(71, 0));
  EXPECT_EQ(Value(DumpFile("config"), "$sys_savepage"), "3");
  // The system menu: three rows, and it becomes the page the menu opens on.
  EXPECT_EQ(Pixel("menu", 10, 10), kMenuBase);
  EXPECT_EQ(Pixel("menu", 520, 100), ButtonColour(102, 0));  // save
  EXPECT_EQ(Pixel("menu", 200, 500), ButtonColour(171, 0));  // hide the window
  EXPECT_EQ(Value(DumpFile("menu"), "$sys_savepage"), "11");
  // The backlog request: the game page came back and opened the backlog.
  EXPECT_TRUE(Near("backlog", 10, 10, 0x101030));
  EXPECT_EQ(Value(DumpFile("backlog"), "$conf_back"), "0");
  EXPECT_EQ(Pixel("back", 10, 10), 0u);
  EXPECT_EQ(Pixel("back", 10, 500), kFrameShown);
  EXPECT_EQ(Pixel("menu2", 10, 10), kMenuBase);
  // The script did not run on while the menus were shown.
  EXPECT_EQ(Value(DumpFile("menu2"), "$sys_after1"), "<none>");
  EXPECT_EQ(LogLines("box\t"), 0) << log_;
}

TEST_F(PageGame, ConfigurationSaveAndLoadTabsShareOnePlaceOnTheStack) {
  WriteMenuGame();
  std::string in = Click(800, 100, 450) + At(2000, "key ESCAPE") + Shot(2200, "config");
  in += Click(2300, 520, 100) + Shot(2500, "save") + Dump(2500, "save");        // the save tab
  in += Click(2600, 640, 100) + Shot(2800, "load") + Dump(2800, "load");        // the load page's tab
  in += Click(2900, 400, 100) + Shot(3100, "config2") + Dump(3100, "config2");  // back to the configuration
  in += At(3200, "rclick") + Shot(3400, "game") + Dump(3400, "ingame");
  in += At(3500, "rclick") + Shot(3700, "again");  // the menu opens on the page last left
  Run(in, 3800);
  EXPECT_EQ(Pixel("config", 10, 10), kConfigBase);
  EXPECT_EQ(Pixel("save", 10, 10), kSaveBase);
  EXPECT_EQ(Value(DumpFile("save"), "$sys_savepage"), "4");
  EXPECT_EQ(Pixel("load", 10, 10), kLoadBase);
  EXPECT_EQ(Value(DumpFile("load"), "$sys_savepage"), "5");
  EXPECT_EQ(Pixel("config2", 10, 10), kConfigBase);
  EXPECT_EQ(Value(DumpFile("config2"), "$sys_savepage"), "3");
  // One right click from any of them is back in the game: the tabs never pushed.
  EXPECT_EQ(Pixel("game", 10, 10), 0u);
  EXPECT_EQ(Pixel("game", 10, 500), kFrameShown);
  EXPECT_EQ(Pixel("again", 10, 10), kConfigBase);
}

TEST_F(PageGame, LoadFromTheTitleComesBackToTheTitle) {
  WriteMenuGame();
  std::string in = Shot(700, "title") + Click(800, 230, 450) + Shot(1700, "load") + Dump(1700, "load");
  in += At(1800, "rclick") + Shot(2500, "title2") + Dump(2500, "title2");
  Run(in, 2600);
  EXPECT_EQ(Pixel("title", 10, 10), kTitleBase);
  EXPECT_EQ(Pixel("load", 10, 10), kLoadBase);
  EXPECT_EQ(Pixel("load", 400, 100), ButtonColour(311, 0));  // the configuration tab only
  EXPECT_EQ(Pixel("load", 520, 100), kLoadBase);
  EXPECT_EQ(Value(DumpFile("load"), "$sys_savepage"), "3");  // left alone from the title
  EXPECT_EQ(Pixel("title2", 10, 10), kTitleBase);
  EXPECT_TRUE(Near("title2", 100, 450, ButtonColour(1, 0)));
}

TEST_F(PageGame, ConfigurationSettingsTakeEffectAndSurviveARestart) {
  WriteMenuGame();
  std::string in = Click(800, 100, 450) + At(2000, "key ESCAPE");
  in += Click(2200, 360, 217);                      // text speed: at once
  in += Click(2300, 296, 248);                      // screen effects off
  in += Click(2400, 640, 170);                      // music at half
  in += Click(2500, 285, 185);                      // full screen
  in += Click(2600, 605, 170);                      // music off
  in += Dump(2650, "off") + Click(3000, 672, 170);  // music on at full
  in += Click(3100, 380, 560);                      // back to the game
  in += Click(3300, 400, 300);                      // the next message
  in += Shot(3330, "next") + Shot(3600, "later") + Dump(3600, "ingame");
  Run(in, 3800, "first", true);

  // Music: playing, silent while switched off, playing again when switched back on.
  EXPECT_TRUE(Audible("first", 2000, 2400));
  EXPECT_FALSE(Audible("first", 2700, 3000));
  EXPECT_TRUE(Audible("first", 3050, 3300));
  // At half volume the music is quieter than at full, and louder than nothing.
  const int full = Peak("first", 2000, 2350), half = Peak("first", 2450, 2590);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, full * 3 / 4);
  EXPECT_GT(Peak("first", 3050, 3300), half);
  const std::string off = DumpFile("off"), game = DumpFile("ingame");
  EXPECT_EQ(Value(off, "$sys_bgm"), "0");
  EXPECT_EQ(Value(game, "$sys_bgm"), "1");
  EXPECT_EQ(Value(game, "$sys_bgmvol"), "10000");
  EXPECT_EQ(Value(game, "$Print_wait"), "0");
  EXPECT_EQ(Value(game, "$sys_dispeff"), "0");
  EXPECT_EQ(Value(game, "$sys_crt"), "1");
  // The next message is shown whole at once.
  int next = TextPixels("next", kTextX, kTextY, 400, kTextY + 30),
      later = TextPixels("later", kTextX, kTextY, 400, kTextY + 30);
  EXPECT_GT(later, 0);
  EXPECT_EQ(next, later);

  // The next run starts from the system data: the settings, and the page shows them.
  std::string again = Click(100, 350, 450) + Shot(300, "config2") + Dump(300, "again");
  Run(again, 400, "second");
  const std::string second = DumpFile("again");
  EXPECT_EQ(Value(second, "$Print_wait"), "0");
  EXPECT_EQ(Value(second, "$sys_dispeff"), "0");
  EXPECT_EQ(Value(second, "$sys_bgmvol"), "10000");
  EXPECT_EQ(Value(second, "$sys_crt"), "1");
  // Screen effects off: the title came without its transition, the page is up at once.
  EXPECT_EQ(Pixel("config2", 10, 10), kConfigBase);
  EXPECT_EQ(Pixel("config2", 360, 220), ButtonColour(10, 2));  // text speed: the fourth pressed
  EXPECT_EQ(Pixel("config2", 300, 250), ButtonColour(12, 2));  // effects off pressed
  EXPECT_EQ(Pixel("config2", 672, 172), ButtonColour(26, 2));  // music at full
  EXPECT_EQ(Pixel("config2", 290, 185), ButtonColour(6, 2));   // full screen
}

}  // namespace
}  // namespace sce::test
