// The page framework with the title, configuration and system menu pages:
// the stack, what each origin offers, the settings the buttons change, the
// picture-set rule, the confirmations and missing pictures.
#include <algorithm>

#include "graphics/image/Gfb.h"
#include "input/Input.h"
#include "input/InputBar.h"
#include "pages/PageFixture.h"
#include "platform/Platform.h"
#include "support/CallRecorder.h"

namespace sce {
namespace {

using test::ButtonColour;

using test::Join;
using test::Range;
// Colours equal within one step per channel (blending rounds).
bool Near(uint32_t a, uint32_t b) { return test::NearRgb(a, b, 1); }

class PageFramework : public test::PageFixture {};

TEST_F(PageFramework, TitleOpensTheReducedConfigurationAndComesBack) {
  Start();
  Run("SetPage(1,0)");
  EXPECT_EQ(engine_->Page(), page::kTitle);
  EXPECT_EQ(PageWidgets(), Range(100, 104));
  EXPECT_EQ(Pixel(10, 10), 0x203040u);                    // the base picture of the first set
  EXPECT_TRUE(Near(Pixel(80, 435), ButtonColour(1, 0)));  // the new-game button
  EXPECT_EQ(engine_->gfx.screen->StartIndex(), engine_->gfx.screen->IndexOf(1500));
  std::string before = Sys("$sys_savepage");

  ClickAt(350, 440);  // the configuration button
  EXPECT_EQ(engine_->Page(), page::kConfig);
  EXPECT_EQ(Stack(), std::vector<int>{page::kTitle});
  // One tab (load), no picture-set group, the font and system menu buttons at the bottom left.
  EXPECT_EQ(PageWidgets(), Join({{101}, Range(102, 116), Range(119, 163), Range(172, 176)}));
  EXPECT_EQ(Sys("$sys_savepage"), before);
  EXPECT_EQ(engine_->input.list.At(engine_->input.list.base)->id, 101);

  Run("SetPage(11,0)");  // the system menu from the title: configuration and load only
  EXPECT_EQ(PageWidgets(), (std::vector<int>{100, 101, 172, 174, 175, 176}));
  EXPECT_EQ(engine_->gfx.screen->FindLayer(1504)->Placement().left, 632);
  EXPECT_EQ(Sys("$sys_savepage"), before);

  engine_->OnRightClick();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kTitle);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(PageWidgets(), Range(100, 104));
  // Nothing of the menu pages is left behind.
  EXPECT_EQ(engine_->gfx.screen->FindLayer(1700), nullptr);
}

TEST_F(PageFramework, GameMenusSwitchTabsWithoutGrowingTheStack) {
  Start();
  EnterGame();
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  EXPECT_EQ(engine_->Page(), page::kConfig);
  EXPECT_EQ(Stack(), std::vector<int>{page::kGame});
  EXPECT_EQ(Sys("$sys_savepage"), "3");
  EXPECT_TRUE(engine_->HasThumbnail());
  EXPECT_EQ(PageWidgets(), Join({Range(100, 116), Range(119, 163), Range(170, 176)}));

  ClickAt(510, 500);  // the system menu button of the configuration page
  EXPECT_EQ(engine_->Page(), page::kSystemMenu);
  EXPECT_EQ(PageWidgets(), (std::vector<int>{100, 101, 102, 170, 171, 172, 174, 175, 176}));
  EXPECT_EQ(Sys("$sys_savepage"), "11");
  for (int i = 0; i < 8; ++i) Run(i % 2 ? "SetPage(11,0)" : "SetPage(3,0)");
  EXPECT_EQ(Stack(), std::vector<int>{page::kGame});

  engine_->OnKeyDown(vk::kEscape);  // from a menu over the game: back to it
  Settle();
  EXPECT_EQ(engine_->Page(), page::kGame);
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(PageWidgets().empty());
  EXPECT_FALSE(engine_->HasThumbnail());
  EXPECT_EQ(engine_->gfx.screen->StartIndex(), 0);
  EXPECT_EQ(engine_->gfx.screen->FindLayer(1500), nullptr);

  engine_->OnRightClick();  // the system menu opens where the player left it
  Settle();
  EXPECT_EQ(engine_->Page(), page::kSystemMenu);
}

TEST_F(PageFramework, ReplayedSceneOffersNoSaveOrLoad) {
  Start();
  EnterGame();
  engine_->SetScopeVar(0, "$call_system", "1");
  engine_->SetSysVar("$sys_savepage", "4");
  engine_->OpenSystemPage();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kConfig);  // always the configuration during a replay
  EXPECT_EQ(PageWidgets(), Join({Range(102, 116), Range(119, 163), Range(172, 176)}));
  Run("SetPage(11,0)");
  EXPECT_EQ(PageWidgets(), (std::vector<int>{100, 172, 174, 175, 176}));
  EXPECT_EQ(Sys("$sys_savepage"), "4");
}

struct ControlCase {
  int x, y;
  const char* var;
  const char* value;
  int pressedId;  // the widget shown pressed afterwards
};

TEST_F(PageFramework, EveryConfigurationControlSetsItsVariable) {
  Start();
  engine_->SetSysVar("$sys_simapan_on", "1");
  engine_->SetSysVar("$sys_bgmvol", "5000");
  engine_->SetSysVar("$sys_voice3", "2500");
  EnterGame();
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  const ControlCase cases[] = {
      {285, 185, "$sys_crt", "1", 103},         {205, 185, "$sys_crt", "0", 102},
      {300, 217, "$Print_wait", "15", 106},     {360, 217, "$Print_wait", "0", 107},
      {200, 217, "$Print_wait", "60", 104},     {296, 248, "$sys_dispeff", "0", 109},
      {255, 248, "$sys_dispeff", "1", 108},     {330, 321, "$sys_autospeed", "100", 114},
      {280, 321, "$sys_autospeed", "500", 113}, {296, 353, "$sys_skipmode", "0", 116},
      {255, 353, "$sys_skipmode", "1", 115},    {255, 417, "$sys_simapan", "1", 117},
      {605, 170, "$sys_bgmvol", "0", 119},      {672, 170, "$sys_bgmvol", "10000", 123},
      {640, 202, "$sys_effvol", "5000", 126},   {655, 330, "$sys_voice3", "7500", 142},
  };
  for (const ControlCase& c : cases) {
    ClickAt(c.x, c.y);
    EXPECT_EQ(Sys(c.var), c.value) << c.var << " at " << c.x << "," << c.y;
    EXPECT_EQ(State(c.pressedId), widget::kSelected) << c.var << " at " << c.x << "," << c.y;
  }
  // The radio resets: only one button of each group stays pressed.
  for (auto [first, end] : {std::pair{102, 104}, {104, 108}, {112, 115}, {119, 124}, {124, 129}}) {
    int pressed = 0;
    for (int id = first; id < end; ++id) pressed += State(id) == widget::kSelected;
    EXPECT_EQ(pressed, 1) << "group from " << first;
  }
  EXPECT_TRUE(platform_->IsFullscreen() == false);  // back to the window with the first button
  EXPECT_EQ(Sys("$sys_bgm"), "1");
  EXPECT_EQ(Sys("$sys_vsw3"), "1");
  ClickAt(640, 426);  // voice 7 at half, then off
  EXPECT_EQ(Sys("$sys_vsw7"), "1");
  EXPECT_EQ(Sys("$sys_voice7"), "5000");
  ClickAt(608, 426);
  EXPECT_EQ(Sys("$sys_vsw7"), "0");
  EXPECT_EQ(Sys("$sys_voice7"), "0");
}

TEST_F(PageFramework, PressedButtonsFollowTheSettings) {
  Start();
  engine_->SetSysVar("$Print_wait", "45");  // not offered: the first button
  engine_->SetSysVar("$sys_autospeed", "500");
  engine_->SetSysVar("$sys_crt", "1");
  engine_->SetSysVar("$sys_dispeff", "0");
  engine_->SetSysVar("$sys_bgmvol", "7500");
  Run("SetPage(3,1)");
  for (int id : {104, 113, 103, 109, 122}) EXPECT_EQ(State(id), widget::kSelected) << id;
  for (int id : {105, 112, 102, 108, 119}) EXPECT_EQ(State(id), widget::kNormal) << id;
  // Shown pressed without running their lines: nothing was queued.
  EXPECT_TRUE(engine_->shell.lineQueue.empty());
  EXPECT_EQ(Sys("$sys_bgmvol"), "7500");
}

TEST_F(PageFramework, UnconfirmedPictureSetChangeIsDroppedByTheNextMenuPage) {
  Start();
  engine_->SetSysVar("$sys_simapan_on", "1");
  engine_->SetSysVar("$sys_simapan", "0");
  EnterGame();
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  EXPECT_EQ(engine_->input.list.FindId(117)->GetLayer(0)->Id(), 1552);
  ClickAt(255, 417);
  EXPECT_EQ(Sys("$sys_simapan"), "1");
  Run("SetPage(4,0)");  // the save page
  EXPECT_EQ(engine_->Page(), page::kSave);
  EXPECT_EQ(Sys("$sys_simapan"), "0");
  EXPECT_EQ(Stack(), std::vector<int>{page::kGame});
  Run("SetPage(3,0)");
  ClickAt(255, 417);
  Run("SetPage(11,0)");
  EXPECT_EQ(Sys("$sys_simapan"), "0");
}

TEST_F(PageFramework, PictureSetWarningKeepsThePlayerOnTheConfiguration) {
  Start("answer no\n");
  engine_->SetSysVar("$sys_simapan_on", "1");
  engine_->SetSysVar("$sys_simapan", "0");
  EnterGame();
  engine_->save.snapshot[0].Set("$save_scene", "x");  // a scene start was recorded
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  ClickAt(255, 417);
  engine_->OnRightClick();
  Settle();
  ASSERT_EQ(platform_->boxes.size(), 1u);
  EXPECT_NE(platform_->boxes[0].find("別絵柄モード"), std::string::npos);
  EXPECT_EQ(engine_->Page(), page::kConfig);
  EXPECT_EQ(Sys("$sys_simapan"), "1");
  // Without a scene start there is nothing to rewind: the return just happens.
  engine_->save.snapshot[0].Clear();
  engine_->OnRightClick();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kGame);
  EXPECT_EQ(platform_->boxes.size(), 1u);
}

TEST_F(PageFramework, ConfirmedPictureSetChangeRewindsToTheSceneStart) {
  Start("answer yes\n");
  engine_->SetSysVar("$sys_simapan_on", "1");
  engine_->SetSysVar("$sys_simapan", "0");
  engine_->SetSysVar("$conf_back", "1");
  EnterGame();
  engine_->save.snapshot[0].Set("$save_scene", "x");
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  ClickAt(255, 417);
  test::CallRecorder recorder(*engine_);
  engine_->ReturnPage();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ReturnPage()", "RewindToSceneStart(1)", "SetPage(2,0)",
                                                      "ClearBacklog()", "SetSkip(0)", "SetAuto(0)"}));
  EXPECT_EQ(Sys("$sys_simaold"), "1");
  EXPECT_EQ(Sys("$conf_back"), "0");
}

TEST_F(PageFramework, GameReentryCarriesOutTheMenuRequests) {
  Start();
  engine_->SetSysVar("$sys_curskip", "1");
  engine_->SetSysVar("$sys_skipmode", "1");
  EnterGame();
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  ClickAt(60, 500);  // the backlog request: back to the game, which opens the backlog
  EXPECT_EQ(Sys("$conf_back"), "0");
  EXPECT_NE(std::find(ran_.begin(), ran_.end(), "SetPage(6,1)"), ran_.end());
  EXPECT_EQ(engine_->Page(), page::kBacklog);
  EXPECT_EQ(Stack(), std::vector<int>{page::kGame});
  engine_->OnRightClick();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kGame);
  // Pages the game has no tables for (this fixture has no sce.toml) are refused, and say so.
  Run("SetSysParam($sys_saveomakepage,0)");
  Run("CallOmakePage()");
  EXPECT_NE(Log().find("page 7 is not available"), std::string::npos);
  EXPECT_TRUE(Stack().empty());
  engine_->OnKeyDown(vk::kF1);  // the save page, and back to the game
  Settle();
  EXPECT_EQ(engine_->Page(), page::kSave);
  EXPECT_TRUE(engine_->HasThumbnail());
  engine_->OnRightClick();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kGame);
  EXPECT_FALSE(engine_->HasThumbnail());
  Run("IsEndKaisou(100)");
  EXPECT_NE(Log().find("IsEndKaisou: the recollection page is not available"), std::string::npos);
  EXPECT_EQ(engine_->Page(), page::kGame);
  EXPECT_TRUE(platform_->boxes.empty());
}

TEST_F(PageFramework, AFullStackReportsThePageErrorAndStaysBounded) {
  Start();
  EnterGame();
  for (int i = 0; i < 7; ++i) Run(i % 2 ? "SetPage(11,1)" : "SetPage(3,1)");
  EXPECT_EQ(engine_->pages.Depth(), PageState::kStackSize - 1);
  int errors = int(std::count_if(platform_->boxes.begin(), platform_->boxes.end(),
                                 [](const std::string& b) { return b.find("ページエラー") != std::string::npos; }));
  EXPECT_EQ(errors, 3);
  // The most recent pages are the ones kept: a return goes back to where the player came from.
  Run("ReturnPage()");
  EXPECT_EQ(engine_->Page(), page::kSystemMenu);
  Run("SetPageConst(2)");
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PageFramework, MissingPicturesShowOneBoxPerPageAndThePageCanBeLeft) {
  Start("", false);
  Run("SetPage(1,0)");
  ASSERT_EQ(platform_->boxes.size(), 1u);
  EXPECT_NE(platform_->boxes[0].find("tit_abase.gfb"), std::string::npos);
  EXPECT_NE(Log().find("diag\tcannot load picture ./gfb/system/tit_a0101.gfb"), std::string::npos);
  EXPECT_EQ(PageWidgets(), Range(100, 104));
  Run("SetPage(3,1)");
  EXPECT_EQ(platform_->boxes.size(), 2u);
  engine_->OnRightClick();
  Settle();
  EXPECT_EQ(engine_->Page(), page::kTitle);
  EXPECT_EQ(platform_->boxes.size(), 3u);  // the title built again
}

TEST_F(PageFramework, ConfirmationsPutTheirButtonBackOnNo) {
  Start("answer no\nanswer no\nanswer yes\n");
  EnterGame();
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  ClickAt(515, 555);                      // back to the title?
  EXPECT_EQ(State(175), widget::kHover);  // no longer pressed; the pointer is still on it
  EXPECT_FALSE(engine_->GameEnded());
  ClickAt(650, 555);  // quit?
  EXPECT_EQ(State(176), widget::kHover);
  ClickAt(515, 555);
  EXPECT_TRUE(engine_->GameEnded());
  EXPECT_EQ(engine_->pages.TitleArgument(), 1);
  ASSERT_EQ(platform_->boxes.size(), 3u);
  EXPECT_NE(platform_->boxes[1].find("終了"), std::string::npos);
}

TEST_F(PageFramework, ConfirmedQuitEndsTheRun) {
  Start("answer yes\n");
  Run("SetPage(1,0)");
  EXPECT_THROW(engine_->RunLine("IsEndGame(104)"), EngineExit);
}

TEST_F(PageFramework, ScreenEffectsOffMakeThePageTransitionsInstant) {
  for (const char* effects : {"1", "0"}) {
    Start();
    engine_->SetSysVar("$sys_dispeff", effects);
    engine_->RunLine("SetPage(1,0)");
    uint32_t start = platform_->Elapsed();
    do Frame();
    while (engine_->gfx.screen->TransitionRunning() && platform_->Elapsed() - start < 5000);
    uint32_t took = platform_->Elapsed() - start;
    if (effects[0] == '1')
      EXPECT_GE(took, 500u);
    else
      EXPECT_LE(took, 20u);
    engine_.reset();
    platform_.reset();
  }
}

TEST_F(PageFramework, GamePageBringsThePictureSetOfTheCalendarAndEvent) {
  Start();
  FileSystem& fs = platform_->Files();
  for (const char* name : {"./gfb/cal/d01.gfb", "./gfb/cal/d01s.gfb", "./gfb/ev/e1s.gfb", "./gfb/ev/e1.gfb"}) {
    CGfb img;
    img.compressionFlag = 0;
    ASSERT_TRUE(img.Create(20, 10));
    fs.CreateDirectories(std::string(name).substr(0, std::string(name).rfind('/')));
    ASSERT_EQ(img.Save(fs, name), 1);
  }
  EnterGame();
  Run("AddLayer(1025,./gfb/cal/d01.gfb,10,20,0,0,0,DRAW_MASK)");
  Run("AddLayer(40,./gfb/ev/e1s.gfb,0,0,0,0,0,DRAW_MASK)");
  engine_->SetVar("$cal_state", "1");
  engine_->SetVar("$cal_day", "./gfb/cal/d01.gfb");
  engine_->SetVar("$eve_state", "1");
  engine_->SetVar("$eve_name", "./gfb/ev/e1s.gfb");
  engine_->SetVar("$eve_no", "40");
  engine_->SetSaveVar("$save_layer", 1025, "AddLayer(1025,./gfb/cal/d01.gfb,10,20,0,0,0,DRAW_MASK)");
  engine_->SetSysVar("$sys_simapan", "1");
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  engine_->OnKeyDown(vk::kEscape);
  Settle();
  EXPECT_STREQ(engine_->GetVarString("$cal_day"), "./gfb/cal/d01s.gfb");
  EXPECT_STREQ(engine_->GetSaveVar("$save_layer", 1025), "AddLayer(1025,./gfb/cal/d01s.gfb,10,20,0,0,0,DRAW_MASK)");
  EXPECT_EQ(engine_->gfx.screen->FindLayer(1025)->Placement().left, 10);
  // The event picture already had the alternative form.
  EXPECT_STREQ(engine_->GetVarString("$eve_name"), "./gfb/ev/e1s.gfb");
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

// The text of the first action of a widget's list (shown by entering that state).
std::string FirstLine(CInput* w, int state) {
  w->SetState(state);
  w->changed = 1;
  const CAction* a = w->GetAction(0);
  return a ? a->text : "(none)";
}

// The voice settings' bar, widget 111: a thumb in the track (600, 100) to
// (714, 114) with 100 pixels of travel for 0 to 10000, 100 a pixel.
CInputBar* VolumeBar(CEngine& e) {
  e.LoadLayer(1820, "./gfb/system/con_2201.gfb", 600, 100, 0, 0, nullptr, 1);
  e.LoadLayer(1821, "./gfb/system/con_2202.gfb", 600, 100, 0, 0, nullptr, 1);
  auto bar = std::make_unique<CInputBar>(e.gfx.screen.get());
  bar->id = 111;
  bar->Setup(e.gfx.screen->FindLayer(1820), e.gfx.screen->FindLayer(1821), Rect{600, 100, 714, 114}, 10000);
  return static_cast<CInputBar*>(e.input.list.Insert(std::move(bar)));
}

TEST_F(PageFramework, VoiceEventRetargetsTheVoiceSettingWidgets) {
  Start();
  test::WriteText(dir_ / "sce.toml",
                  "[voice]\nsamples = [\"./ogg/s1.ogg\", \"./ogg/s2.ogg\", \"./ogg/s3.ogg\", \"./ogg/s4.ogg\", "
                  "\"./ogg/s5.ogg\", \"./ogg/s6.ogg\", \"./ogg/s7.ogg\"]\n");
  CEngine& e = *engine_;
  e.SetSysVar("$sys_vsw3", "0");
  e.SetSysVar("$sys_voice3", "5000");
  CInput* toggle = e.CreateButton(1, 1800, 110, "./gfb/system/con_05", 10, 10, 3, 1);
  CInput* sample = e.CreateButton(0, 1810, 107, "./gfb/system/con_06", 60, 10, 3, 1);
  for (CInput* w : {toggle, sample})
    for (int list : {0, 2}) w->AddScriptAction(list, "old");
  CInputBar* b = VolumeBar(e);

  Run("SetVoiceEvent(3)");
  EXPECT_EQ(toggle->state, widget::kSelected);  // channel 3 is off
  EXPECT_EQ(b->value, 5000);
  EXPECT_EQ(e.gfx.screen->FindLayer(1820)->Placement().left, 650);
  EXPECT_EQ(Sys("$sys_charsel"), "3");
  EXPECT_EQ(FirstLine(toggle, 0), "SetSysParam($sys_vsw3,1)");
  EXPECT_EQ(FirstLine(toggle, 2), "SetSysParam($sys_vsw3,0)");
  EXPECT_EQ(FirstLine(sample, 2), "TestSound($sys_voice3,./ogg/s3.ogg)");
  EXPECT_EQ(FirstLine(sample, 0), "StopSound(3,0,1)");
  Run("SetVoiceEvent(9)");
  EXPECT_EQ(Sys("$sys_charsel"), "3");
  EXPECT_NE(Log().find("SetVoiceEvent: voice channel 9 is outside 1..7"), std::string::npos);
}

TEST_F(PageFramework, TheVoiceEventBarSetsItsChannelsVolume) {
  Start();
  CEngine& e = *engine_;
  e.SetSysVar("$sys_vsw3", "0");
  e.SetSysVar("$sys_voice3", "5000");
  e.SetSysVar("$sys_voice4", "10000");
  CInputBar* b = VolumeBar(e);
  // The player clicks the track beside the thumb: a step of 10 pixels
  // towards the click.
  auto step = [&](int direction) {
    const int x = direction > 0 ? 710 : 602;
    e.InputMouseMove(x, 107);
    Frame();
    e.InputClick(x, 107);
    Frame();
    Settle();
  };

  Run("SetVoiceEvent(3)");
  EXPECT_EQ(b->BoundVariable(), "$sys_voice3");
  EXPECT_EQ(Sys("$sys_voice3"), "5000");  // placing the thumb changes nothing
  step(+1);  // right of the thumb
  EXPECT_EQ(b->value, 6000);
  EXPECT_EQ(Sys("$sys_voice3"), "6000");
  EXPECT_EQ(Sys("$sys_vsw3"), "1");  // a volume above 0 switches the channel on
  EXPECT_NE(std::find(ran_.begin(), ran_.end(), "ChangeSoundVol($sys_voice3,6000)"), ran_.end());

  // Shown for channel 4, the same bar moves channel 4 only.
  Run("SetVoiceEvent(4)");
  EXPECT_EQ(b->value, 10000);
  step(-1);  // left of it
  EXPECT_EQ(Sys("$sys_voice4"), "9000");
  EXPECT_EQ(Sys("$sys_voice3"), "6000");
  // Down to 0 the channel is switched off.
  for (int i = 0; i < 9; ++i) step(-1);
  EXPECT_EQ(Sys("$sys_voice4"), "0");
  EXPECT_EQ(Sys("$sys_vsw4"), "0");
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

TEST_F(PageFramework, ExplanationTextIsDrawnInRedLineByLine) {
  Start();
  engine_->SetSysVar("$Print_fontname", "ＭＳ ゴシック");
  Run("SetPage(3,1)");
  Run("SetConfStr(ABCD/nEFGH)");
  auto redPixels = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 24; x < 521; ++x) n += (Pixel(x, y) >> 16) > 0x60;
    return n;
  };
  EXPECT_GT(redPixels(425, 442), 20);  // the first line
  EXPECT_GT(redPixels(442, 459), 20);  // the second, 17 pixels lower
  EXPECT_EQ(redPixels(459, 512), 0);
  EXPECT_EQ(Pixel(10, 10), 0x304020u);
}

}  // namespace
}  // namespace sce
