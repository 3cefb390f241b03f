// The backlog page built in a headless engine: rows, the scroll bar and its
// buttons, and the voice buttons that replay a message's voice.
#include <gtest/gtest.h>

#include "input/InputBar.h"
#include "message/ChoiceFixture.h"
#include "sound/SoundFixtures.h"

namespace sce::test {
namespace {

class BacklogPage : public ChoiceFixture {
 protected:
  void SetUp() override {
    ChoiceFixture::SetUp();
    StartGame();
    FileSystem& fs = platform_->Files();
    WritePicture(fs, "./gfb/system/bak_base.gfb", 800, 600, 0x000080, 128);
    WritePicture(fs, "./gfb/system/bak_bar01.gfb", 20, 30, 0xC0C0C0);
    for (int b = 1; b <= 4; ++b)
      for (int s = 1; s <= 3; ++s)
        WritePicture(fs, "./gfb/system/bak_0" + std::to_string(b) + "0" + std::to_string(s) + ".gfb", 20, 24,
                     0x202020u * s);
    auto ogg = MakeOgg(1, 44100, 44100, [](uint32_t f, int) { return Sine(f, 440, 44100); });
    std::filesystem::create_directories("ogg/v");
    std::ofstream("ogg/v/h1_01.ogg", std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), ogg.size());
    for (const char* v : {"$sys_voice", "$sys_vsw1"}) engine_->SetSysString(v, "1");
    engine_->SetSysString("$sys_voice1", "10000");
  }
  int Top() { return engine_->msg.backlog.top; }
  // Pixels in a screen rectangle whose colour passes the test.
  template <class Test>
  int Count(const Rect& r, Test test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += test(Pixel(x, y)) ? 1 : 0;
    return n;
  }
  static bool White(uint32_t p) { return (p & 0xF0F0F0) == 0xF0F0F0; }
  // Light blue (224, 224, 255) and light red (255, 224, 224), drawn with antialiasing.
  static bool Bluish(uint32_t p) { return (p & 0xFF) > 0xF0 && (p >> 16) > 0xC8 && (p >> 16) < 0xF0; }
  static bool Reddish(uint32_t p) { return (p >> 16) > 0xF0 && (p & 0xFF) > 0xC8 && (p & 0xFF) < 0xF0; }
};

TEST_F(BacklogPage, FewRowsNoBarAndAVoiceToReplay) {
  CEngine& e = *engine_;
  e.AddBacklogText("first line", nullptr);
  e.AddBacklogText("/r\x8A\xBF\x8E\x9A:kana/r voiced/nsecond", "./ogg/v/h1_01.ogg");
  e.AddBacklogText("third/n", "");
  e.BuildBacklogPage();
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Widget(100), nullptr) << "7 rows need no bar";
  for (int id = 110; id < 120; ++id) ASSERT_NE(Widget(id), nullptr) << id;
  // The voiced entry's two lines (rows 2 and 3) are one button.
  EXPECT_EQ(Widget(110)->state, widget::kNormal);
  EXPECT_EQ(Widget(111)->state, widget::kDisabled);
  ASSERT_NE(Screen().FindLayer(1520), nullptr);
  EXPECT_EQ(Screen().FindLayer(1520)->Placement(), (Rect{175, 66, 750, 114}));
  EXPECT_EQ(Screen().StartIndex(), Screen().IndexOf(1500));
  RunFor(20);
  EXPECT_GT(Count({175, 18, 750, 42}, White), 30) << "row 0 in white";
  EXPECT_EQ(Count({175, 42, 750, 66}, White), 0) << "the separator row";
  EXPECT_GT(Count({175, 66, 750, 90}, Bluish), 30) << "the voiced lines in light blue";
  EXPECT_GT(Count({175, 90, 750, 114}, Bluish), 10);
  EXPECT_GT(Count({175, 138, 750, 162}, White), 10) << "row 5: the third entry";
  // The dimmed copy of the screen below: black with a half-transparent blue over it.
  EXPECT_NEAR(int(Pixel(10, 590) & 0xFF), 0x40, 2);

  e.InputMouseMove(300, 100);
  RunFor(5);
  EXPECT_GT(Count({175, 66, 750, 114}, Reddish), 30) << "light red under the mouse";
  e.InputClick(300, 100);
  RunFor(5);
  EXPECT_LT(RanAt("StopVoice()"), RanAt("PlayVoice(./ogg/v/h1_01.ogg)"));
  EXPECT_TRUE(e.Sound().IsChannelPlaying(1));
  EXPECT_EQ(Widget(110)->state, widget::kHover) << "back from pressed, the pointer still on it";
}

TEST_F(BacklogPage, ManyRowsScrollWithTheBarAndItsButtons) {
  CEngine& e = *engine_;
  for (int i = 0; i < 30; ++i)
    e.AddBacklogText(("m" + std::to_string(i)).c_str(), i % 3 == 0 ? "./ogg/v/h1_01.ogg" : "");
  e.BuildBacklogPage();
  auto* bar = dynamic_cast<CInputBar*>(Widget(100));
  ASSERT_NE(bar, nullptr);
  for (int id = 101; id <= 104; ++id) EXPECT_NE(Widget(id), nullptr) << id;
  EXPECT_EQ(bar->maximum, 60);
  RunFor(5);  // the bar's first move draws the newest rows
  EXPECT_EQ(bar->value, 52);
  EXPECT_TRUE(Ran("DrawBackText(0,52,8)"));
  EXPECT_EQ(Top(), 52);
  // Rows 52..59: entries 26..29, voiced 27.
  EXPECT_EQ(Widget(110)->state, widget::kNormal);
  EXPECT_EQ(Screen().FindLayer(1520)->Placement().top, 18 + 24 * 2);
  EXPECT_EQ(Widget(111)->state, widget::kDisabled);

  e.BacklogScroll(-1);  // the page-up key
  RunFor(5);
  EXPECT_EQ(Top(), 51);
  ClickAt(766, 20);  // the button 18 rows back
  RunFor(5);
  EXPECT_EQ(Top(), 33);
  EXPECT_TRUE(Ran("MoveBar(101,100,-18)"));
  // Rows 33..51: entries 17..25 with their lines on rows 34..50; voiced 18, 21 and 24.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(Widget(110 + j)->state, widget::kNormal) << j;
    EXPECT_EQ(Screen().FindLayer(1520 + 3 * j)->Placement().top, 18 + 24 * (3 + 6 * j)) << j;
  }
  EXPECT_EQ(Widget(113)->state, widget::kDisabled);
  EXPECT_EQ(Screen().FindLayer(1529), nullptr) << "an unused button has no pictures";
  for (int i = 0; i < 4; ++i) e.BacklogScroll(+1);
  RunFor(10);
  EXPECT_EQ(Top(), 37);

  // A script's rows before and after the store: the rows that exist are drawn.
  Run("DrawBackText(0,-2,19)");
  EXPECT_EQ(Widget(110)->state, widget::kNormal) << "entry 0 (voiced) on area row 2";
  EXPECT_EQ(Screen().FindLayer(1520)->Placement().top, 18 + 24 * 2);
  Run("DrawBackText(0,2147483647,19)");
  EXPECT_EQ(Widget(110)->state, widget::kDisabled);
}

// What printing hands the backlog: a joined chain is one entry, a ruby leaves
// its base, and the voice goes with the text.
TEST_F(BacklogPage, PrintedMessagesBecomeEntries) {
  CEngine& e = *engine_;
  FileSystem& fs = platform_->Files();
  WritePicture(fs, "./gfb/system/txt_base.gfb", 800, 150, 0x102040);
  for (int i = 1; i <= 4; ++i) WritePicture(fs, "./gfb/system/txt_ani0" + std::to_string(i) + ".gfb", 20, 20, 0xFF00);
  for (int b = 1; b <= 3; ++b)
    for (int s = 1; s <= 3; ++s)
      WritePicture(fs, "./gfb/system/txt_bt0" + std::to_string(b) + "0" + std::to_string(s) + ".gfb", 40, 30, 0x808080);
  const char* settings[][2] = {{"$Print_id", "1000"},        {"$Print_bmpname", "./gfb/system/txt_base.gfb"},
                               {"$Print_bmpx", "0"},         {"$Print_bmpy", "450"},
                               {"$Print_x", "40"},           {"$Print_y", "470"},
                               {"$Print_fontsize", "24"},    {"$Print_wait", "10"},
                               {"$Print_color", "16777215"}, {"$Print_prevcolor", "16777215"},
                               {"$sys_autospeed", "500"}};
  for (auto& s : settings) e.SetSysString(s[0], s[1]);
  e.input.list.Clear();  // the window brings its own three buttons
  e.LoadFrameLayer();
  e.SetupMessageWindow();
  auto print = [&](const std::string& line) {
    Run(line);
    for (int i = 0; i < 2; ++i) {
      RunFor(400);
      e.InputClick(1, 1);
      RunFor(20);
    }
    RunUntilFree();
  };
  print("Print(first/j)");
  print("Print(second)");
  print("Print(/r\x8A\xBF\x8E\x9A:kana/r desu/ntwo,./ogg/v/h1_01.ogg)");
  const BacklogStore& store = e.msg.backlog.store;
  ASSERT_EQ(store.Count(), 2);
  EXPECT_EQ(store.At(0).text, "firstsecond");
  EXPECT_EQ(store.At(1).text, "\x8A\xBF\x8E\x9A desu/ntwo");
  EXPECT_EQ(store.At(1).voice, "./ogg/v/h1_01.ogg");
  EXPECT_EQ(store.Rows(), 2 + 3);
  e.ClearBacklog();
  EXPECT_EQ(store.Rows(), 0);
}

}  // namespace
}  // namespace sce::test
