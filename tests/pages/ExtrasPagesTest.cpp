// The extras pages in a fixture game: the gallery unlocked by drawing and
// kept through the system data, the viewer's variants, overlays and right
// click, paging; recollection scenes unlocked by their calls and replayed;
// the music room's buttons; the second title at each route stage.
#include <algorithm>

#include "input/Input.h"
#include "pages/ExtrasFixture.h"
#include "pages/PageButtons.h"
#include "sound/DxSound.h"
#include "sound/SoundFixtures.h"

namespace sce {
namespace {

using test::Join;
using test::Range;
// Pictures scaled or blended into the viewer land within two steps.
bool Near(uint32_t a, uint32_t b) { return test::NearRgb(a, b, 2); }

class Gallery : public test::ExtrasFixture {
 protected:
  void Draw(const std::string& image) { Run("Draw(10," + image + ",0,0,0,0,0,DRAW_NORMAL,DRAW_NORMAL,0)"); }
  void ClickSlot(int k) { ClickAt(GridX(k) + 10, GridY(k) + 10); }
  void ClickAnywhere() {
    engine_->InputClick(0, 0);
    Settle();
  }
  bool Viewing() { return Sys("$sys_cgtask") != "-1" && Layer(1620) != nullptr; }
};

TEST_F(Gallery, DrawnEventPicturesUnlockTheirSlotsForGood) {
  StartExtras();
  Draw("./gfb/ev/eva00_01.gfb");
  Draw("./gfb/ev/eva00_02.gfb");
  Run("Clear(./gfb/ev/eva01_01s.gfb)");
  Draw("./gfb/bg/rect02.gfb");  // not an event picture
  EXPECT_EQ(Sys("eva00_01.gfb"), "1");
  EXPECT_EQ(Sys("eva01_01s.gfb"), "1");
  EXPECT_EQ(Sys("rect02.gfb"), "");

  // The next run reads the flags back from the system data.
  engine_->Shutdown();
  engine_ = std::make_unique<CEngine>(*platform_, EngineOptions{});
  engine_->Create();
  ASSERT_TRUE(engine_->ReadSystemData("./dat_c/system.dat"));
  engine_->ResetGame();
  Run("SetPage(7,1)");
  ASSERT_EQ(engine_->Page(), page::kGallery);
  EXPECT_EQ(PageWidgets(), Join({Range(100, 104), Range(106, 117)}));
  EXPECT_EQ(State(106), widget::kNormal);  // eva00_
  EXPECT_EQ(State(107), widget::kNormal);  // eva01_, a small slot: its "s" variant
  for (int id = 108; id <= 117; ++id) EXPECT_EQ(State(id), widget::kDisabled) << id;
  EXPECT_EQ(Sys("$sys_saveomakepage"), "7");
}

TEST_F(Gallery, ThreeVariantsStepOnThreeClicksAndARightClickReturnsAtOnce) {
  StartExtras();
  for (const char* v : {"01", "02", "03"}) Draw(std::string("./gfb/ev/eva00_") + v + ".gfb");
  Run("SetPage(7,1)");
  ClickSlot(0);
  ASSERT_TRUE(Viewing());
  EXPECT_TRUE(Near(Pixel(400, 300), 0xFF0000));
  ClickAnywhere();
  EXPECT_TRUE(Near(Pixel(400, 300), 0x00FF00));
  ClickAnywhere();
  EXPECT_TRUE(Near(Pixel(400, 300), 0x0000FF));
  ClickAnywhere();
  EXPECT_FALSE(Viewing());
  EXPECT_EQ(engine_->Page(), page::kGallery);
  EXPECT_EQ(Sys("$sys_cgdiff"), "0");

  ClickSlot(0);
  ClickAnywhere();
  ASSERT_TRUE(Near(Pixel(400, 300), 0x00FF00));
  engine_->OnRightClick();
  Settle();
  EXPECT_FALSE(Viewing());
  EXPECT_EQ(engine_->Page(), page::kGallery);
  EXPECT_FALSE(engine_->pages.extras.cgClickPending);
  // Without a picture shown a right click leaves the page.
  engine_->OnRightClick();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kNone);
  EXPECT_TRUE(platform_->boxes.empty());
}

TEST_F(Gallery, FixedListsOverlaysAndScrollingPictures) {
  StartExtras();
  Draw("./gfb/ev/eva02_02.gfb");  // only the second entry of the fixed list
  Draw("./gfb/ev/eva03_01.gfb");
  Run("SetPage(7,1)");
  ClickSlot(2);
  ASSERT_TRUE(Viewing());
  EXPECT_TRUE(Near(Pixel(400, 300), 0xFF00FF));
  ASSERT_NE(Layer(1621), nullptr);  // show number 2's overlay
  EXPECT_TRUE(Near(Pixel(50, 50), 0xFFFFFF));
  ClickAnywhere();  // the entry seen first was the last one
  EXPECT_FALSE(Viewing());
  EXPECT_EQ(Layer(1621), nullptr);

  ClickSlot(3);
  ASSERT_TRUE(Viewing());
  EXPECT_GT(Layer(1620)->Placement().top, -600);  // still on its way
  ClickAnywhere();                                // cuts the scroll short; the picture stays
  ASSERT_TRUE(Viewing());
  EXPECT_EQ(Layer(1620)->Placement().top, -600);
  ClickAnywhere();
  EXPECT_FALSE(Viewing());
}

TEST_F(Gallery, PagingWrapsBetweenTheLastPageAndTheFirst) {
  StartExtras();
  Run("SetPage(7,1)");
  ClickAt(85, 455);  // previous
  EXPECT_EQ(Sys("$sys_cgpage"), "12");
  EXPECT_EQ(PageWidgets(), Join({Range(100, 104), Range(106, 111)}));  // 150 slots: six on the last page
  ClickAt(165, 455);                                                   // next
  EXPECT_EQ(Sys("$sys_cgpage"), "0");
  EXPECT_EQ(PageWidgets(), Join({Range(100, 104), Range(106, 117)}));
  ClickAt(165, 455);
  EXPECT_EQ(Sys("$sys_cgpage"), "1");
  Run("SetCGPage(40,0)");  // past the table: the first page
  EXPECT_EQ(Sys("$sys_cgpage"), "0");
  // The page is kept across visits.
  Run("SetCGPage(5,0)");
  Run("ReturnPage()");
  Run("SetPage(7,1)");
  EXPECT_EQ(Sys("$sys_cgpage"), "5");
}

class Recollection : public test::ExtrasFixture {};

TEST_F(Recollection, CallsUnlockByPrefixIndexAndNumber) {
  StartExtras();
  const struct {
    const char* function;
    const char* flag;
    bool set;
  } cases[] = {
      {"scene_aa05", "$k0105", true},  {"SCENE_AA07", "$k0107", true},  {"scene_co12", "$k0012", true},
      {"scene_aa00", "$k0100", false}, {"scene_aaxy", "$k01xy", false}, {"scene_zz05", "$k0705", false},
  };
  for (const auto& c : cases) {
    engine_->MarkSceneSeen(c.function);
    EXPECT_EQ(Sys(c.flag), c.set ? "1" : "") << c.function;
  }
}

TEST_F(Recollection, ACalledSceneReplaysFromThePageAndEndsBackThere) {
  StartExtras("answer yes\n");
  test::WriteText("./rec.sce", "SetSysParam($sys_played, 1);\r\n");
  engine_->SetSysVar("scene_aa05", "./rec.sce:0");
  Run("call(scene_aa05)");  // during play
  EXPECT_EQ(Sys("$k0105"), "1");
  engine_->SetSysVar("$sys_played", "0");
  std::filesystem::remove("./dat/saveq.dat");

  Run("SetPage(8,1)");
  ASSERT_EQ(engine_->Page(), page::kRecollection);
  EXPECT_EQ(PageWidgets(), Join({Range(100, 110), Range(111, 112)}));
  EXPECT_EQ(State(102), widget::kSelected);
  EXPECT_EQ(State(111), widget::kNormal);    // $k0105
  EXPECT_EQ(State(112), widget::kDisabled);  // $k0002, never called
  Run("SetKaisouPage(-2)");
  EXPECT_EQ(Sys("$sys_kaisoupage"), "5");
  EXPECT_EQ(PageWidgets(), Range(100, 110));  // an empty group
  Run("SetKaisouPage(-1)");
  EXPECT_EQ(Sys("$sys_kaisoupage"), "0");
  Run("SetKaisouPage(9)");  // past the six groups
  EXPECT_EQ(Sys("$sys_kaisoupage"), "0");
  Run("SetKaisouPage(1)");  // the same scene listed on another group
  EXPECT_EQ(State(103), widget::kSelected);
  EXPECT_EQ(State(102), widget::kNormal);
  EXPECT_EQ(State(111), widget::kNormal);

  ClickAt(GridX(0) + 10, GridY(0) + 10);
  EXPECT_EQ(engine_->Page(), page::kGame);
  EXPECT_EQ(engine_->GetScopeVar(0, "$call_system"), "1");
  EXPECT_EQ(Sys("$sys_played"), "1");
  EXPECT_EQ(Stack(), (std::vector<int>{page::kNone, page::kRecollection}));
  engine_->QuickSave();  // refused during a replay
  EXPECT_FALSE(std::filesystem::exists("./dat/saveq.dat"));

  Run("IsEndKaisou(0)");
  EXPECT_EQ(engine_->Page(), page::kRecollection);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(platform_->boxes.size(), 1u);  // the question
}

class MusicRoom : public test::ExtrasFixture {
 protected:
  void WriteTracks(std::initializer_list<int> numbers) {
    auto ogg = test::MakeOgg(1, 22050, 22050 * 2, [](uint32_t f, int) { return test::Sine(f, 440, 22050, 0.2); });
    for (int n : numbers) {
      char path[64];
      std::snprintf(path, sizeof path, "./ogg/bgm/M_%02d.ogg", n);
      std::filesystem::create_directories("./ogg/bgm");
      test::WriteText(path, std::string(ogg.begin(), ogg.end()));
    }
  }
  bool Playing() { return engine_->Sound().IsChannelPlaying(0); }
  // Selected or not, whether or not the pointer is over it.
  bool Selected(int id) { return State(id) == widget::kSelected || State(id) == widget::kSelectedHover; }
  void ClickTrack(int k) { ClickAt((k < 12 ? 64 : 488) + 5, 75 + 40 * (k % 12) + 5); }
  void Play() { ClickAt(365, 125); }
  void Stop() { ClickAt(365, 225); }
  void Next() { ClickAt(365, 325); }
};

TEST_F(MusicRoom, SelectPlayStopAndNextWrapping) {
  StartExtras();
  WriteTracks({1, 6, 23, 24});
  Run("SetPage(9,1)");
  ASSERT_EQ(engine_->Page(), page::kMusicRoom);
  EXPECT_EQ(PageWidgets(), Join({Range(100, 124), Range(126, 129)}));  // the last track hidden
  EXPECT_TRUE(Selected(127));

  Play();  // nothing selected: the stop button's action runs
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(Selected(126));
  EXPECT_TRUE(Selected(127));

  ClickTrack(5);
  EXPECT_TRUE(Selected(107));
  EXPECT_FALSE(Playing());
  Play();  // track 5 is the file numbered 6
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(Selected(126));
  EXPECT_FALSE(Selected(127));
  Stop();
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(Selected(107));
  EXPECT_TRUE(Selected(127));

  ClickTrack(22);
  ClickTrack(22);  // a second click on the selected track plays it
  EXPECT_TRUE(Playing());
  Next();  // the 23rd track is the last one shown: on to the first
  EXPECT_FALSE(Selected(124));
  EXPECT_TRUE(Selected(102));
  EXPECT_FALSE(Selected(128));
  EXPECT_TRUE(Playing());

  Run("ReturnPage()");  // the music of the extras pages stops with them
  EXPECT_FALSE(Playing());
  engine_->SetSysVar("$clear_once", "1");
  Run("SetPage(9,1)");
  EXPECT_EQ(PageWidgets(), Range(100, 129));
  ClickTrack(23);
  Play();
  EXPECT_TRUE(Playing());
  Next();
  EXPECT_FALSE(Selected(125));
  EXPECT_TRUE(Selected(102));
  EXPECT_TRUE(Playing());
}

class SecondTitle : public test::ExtrasFixture {
 protected:
  void Build() {
    Run("SetPage(1,0)");
    Run("SetSecondButton()");
  }
  std::vector<int> Locked() {
    std::vector<int> ids;
    for (int id = 103; id <= 108; ++id)
      if (State(id) == widget::kDisabled) ids.push_back(id);
    return ids;
  }
};

TEST_F(SecondTitle, ButtonsFollowTheRouteStage) {
  StartExtras();
  const std::vector<int> allRows = Join({Range(100, 109), Range(110, 112)});
  Build();
  EXPECT_EQ(engine_->GetRouteState().stage, 1);
  EXPECT_EQ(PageWidgets(), allRows);
  EXPECT_EQ(Locked(), Range(103, 108));
  EXPECT_EQ(Stack(), (std::vector<int>{page::kTitle}));
  ClickAt(16, 471);  // the lower left button goes back
  EXPECT_NE(std::find(ran_.begin(), ran_.end(), "ReturnPage()"), ran_.end());
  EXPECT_EQ(engine_->Page(), page::kTitle);

  engine_->SetSysVar("$hin_clear_1", "1");
  Build();
  EXPECT_EQ(engine_->GetRouteState().stage, 2);
  EXPECT_EQ(PageWidgets(), allRows);
  EXPECT_EQ(Locked(), (std::vector<int>{103, 105, 106, 107, 108}));
  ran_.clear();
  ClickAt(16, 471);  // now it starts the common route
  EXPECT_NE(std::find(ran_.begin(), ran_.end(), "call(Main)"), ran_.end());

  for (const char* k : {"aoi", "hin", "mio", "rin", "sak", "yui"})
    engine_->SetSysVar(std::string("$") + k + "_clear_2", "1");
  Build();
  EXPECT_EQ(engine_->GetRouteState().stage, 3);
  EXPECT_EQ(engine_->GetRouteState().extra, 0);
  EXPECT_EQ(PageWidgets(), Range(103, 109));
  engine_->SetSysVar("$second_start", "1");
  EXPECT_EQ(engine_->GetRouteState().extra, 1);
  engine_->SetSysVar("$yui_clear_3", "1");
  EXPECT_EQ(engine_->GetRouteState().stage, 3);
  EXPECT_EQ(engine_->GetRouteState().extra, 2);
}

TEST_F(SecondTitle, HoverShowsThePortraitOfTheHeroineUnderThePointer) {
  StartExtras();
  engine_->SetSysVar("$aoi_clear_1", "1");
  engine_->SetSysVar("$hin_clear_1", "1");
  Build();
  engine_->InputMouseMove(150, 240);  // Hina: entry 2, portrait layer 1603
  Settle();
  EXPECT_NE(Layer(1603), nullptr);
  engine_->InputMouseMove(550, 240);  // straight on to Aoi
  Settle();
  EXPECT_EQ(Layer(1603), nullptr);
  EXPECT_NE(Layer(1602), nullptr);
  engine_->InputMouseMove(380, 90);  // Saki is locked: no portrait
  Settle();
  EXPECT_EQ(Layer(1602), nullptr);
  EXPECT_EQ(Layer(1606), nullptr);
}

}  // namespace
}  // namespace sce
