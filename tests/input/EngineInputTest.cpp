// Buttons made by the engine's factory and a bar on a headless engine, driven
// through the headless input script frame by frame on the virtual clock: the
// lines the widgets queue, their states, and what the window shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/timer/Timer.h"
#include "input/InputBar.h"
#include "input/InputButton.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

// Colours (0x00RRGGBB as the window shows them) of the state pictures.
constexpr uint32_t kStateColour[5] = {0x800000, 0x008000, 0x000080, 0x808000, 0x008080};

class EngineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_); }

  // The engine with the input script; pictures for three buttons and a thumb.
  void Start(const std::string& inputScript) {
    std::string error;
    auto script = InputScript::Parse(inputScript, error);
    ASSERT_TRUE(script) << error;
    HeadlessOptions ho;
    ho.input = std::move(*script);
    platform_ = std::make_unique<HeadlessPlatform>(std::move(ho));
    FileSystem& fs = platform_->Files();
    for (int k = 1; k <= 4; ++k) {
      char n[8];
      std::snprintf(n, sizeof n, "%02d", k);
      WritePicture(fs, "./gfb/sys/a" + std::string(n) + ".gfb", 40, 30, kStateColour[k - 1]);
      WritePicture(fs, "./gfb/sys/b" + std::string(n) + ".gfb", 40, 30, kStateColour[k - 1]);
      WriteLeftHalfPicture(fs, "./gfb/sys/c" + std::string(n) + ".gfb", 40, 30, kStateColour[k - 1]);
    }
    WritePicture(fs, "./gfb/sys/thumb.gfb", 20, 30, 0xFFFFFF);
    ASSERT_TRUE(platform_->CreateMainWindow("input"));
    EngineOptions eo;
    eo.headless = true;
    engine_ = std::make_unique<CEngine>(*platform_, eo);
    engine_->Create();
    engine_->InputReset();
  }

  // One iteration of the main loop's frame step, without running the lines
  // the widgets queue: those are collected instead.
  void Frame() {
    ASSERT_FALSE(engine_->shell.lineQueue.size() > 100);
    engine_->UpdateTasks();
    for (auto& l : engine_->shell.lineQueue) lines_.push_back(l);
    engine_->shell.lineQueue.clear();
    engine_->ScreenFrame();
    engine_->PumpMessages();
  }
  // Frames until the virtual clock passes ms (events at ms are delivered and
  // handled on the way); returns the lines queued meanwhile, comma-joined.
  std::string RunUntil(uint32_t ms) {
    lines_.clear();
    while (platform_->Elapsed() <= ms) Frame();
    Frame();
    std::string s;
    for (const auto& l : lines_) s += (s.empty() ? "" : ",") + l;
    return s;
  }
  uint32_t PixelAt(int x, int y) { return WindowPixel(*platform_, x, y); }
  bool Shown(int layerId) {
    CLayer* l = engine_->gfx.screen->FindLayer(layerId);
    return l && l->IsVisible();
  }

  TempDir dir_{"input"};
  std::filesystem::path old_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<CEngine> engine_;
  std::vector<std::string> lines_;
};

TEST_F(EngineInput, ButtonsAndBarThroughTheHeadlessInputPath) {
  Start(R"(
at 100 move 110 110
at 200 click 110 110
at 300 move 210 110
at 400 key RETURN
at 500 move 500 500
at 600 key RIGHT
at 700 key RIGHT
at 800 key DOWN
at 900 key RIGHT
at 1000 key DOWN
at 1100 key UP
at 1160 key RIGHT
at 1170 key LEFT
at 1200 move 710 110
at 1300 down 710 110
at 1400 move 710 250
at 1500 move 710 900
at 1600 up 710 900
at 1700 move 710 500
at 1800 move 305 105
at 1900 click 335 105
at 2000 click 305 105
)");
  CEngine& e = *engine_;
  CInput* a = e.CreateButton(0, 1000, 1, "./gfb/sys/a", 100, 100, 3, 1);
  CInput* b = e.CreateButton(1, 1010, 2, "./gfb/sys/b", 200, 100, 4, 1);
  CInput* c = e.CreateButton(2, 1020, 3, "./gfb/sys/c", 300, 100, 3, 1);
  for (int n = 0; n < 6; ++n) {
    a->AddScriptAction(n, "A" + std::to_string(n));
    b->AddScriptAction(n, "B" + std::to_string(n));
    c->AddScriptAction(n, "C" + std::to_string(n));
  }
  a->AddAction(2, 2, 1, CInputList::kCmdNormal);  // back to normal after its click
  a->blocking = 1;

  auto thumb = std::make_unique<CLayer>();
  ASSERT_TRUE(thumb->LoadImage(platform_->Files(), "./gfb/sys/thumb.gfb", 700, 100));
  CLayer* t0 = e.gfx.screen->AddLayer(1030, std::move(thumb));
  thumb = std::make_unique<CLayer>();
  ASSERT_TRUE(thumb->LoadImage(platform_->Files(), "./gfb/sys/thumb.gfb", 700, 100));
  CLayer* t1 = e.gfx.screen->AddLayer(1031, std::move(thumb));
  t1->SetVisible(0);
  for (CLayer* t : {t0, t1}) e.gfx.screen->SetCombine(&e.gfx.screen->Composition(), t, nullptr, 0, 1, false);
  auto bar = std::make_unique<CInputBar>(e.gfx.screen.get());
  bar->id = 4;
  bar->Setup(t0, t1, {700, 100, 720, 400}, 60);
  bar->AddScriptAction(0, "Bar0");
  bar->AddScriptAction(1, "Bar1");
  bar->AddScriptAction(2, "BarMoved");
  auto* barp = static_cast<CInputBar*>(e.input.list.Insert(std::move(bar)));
  e.input.list.AddLeaveAction("Left");

  // The factory shows only the first picture of each button.
  EXPECT_TRUE(Shown(1000));
  EXPECT_FALSE(Shown(1001));
  EXPECT_FALSE(Shown(1013));
  EXPECT_EQ(RunUntil(50), "");
  EXPECT_TRUE(e.InputUpdate());  // button A blocks the script
  EXPECT_EQ(PixelAt(110, 110), kStateColour[0]);
  EXPECT_EQ(PixelAt(210, 110), kStateColour[0]);

  EXPECT_EQ(RunUntil(150), "A1");
  EXPECT_EQ(a->state, 1);
  EXPECT_EQ(PixelAt(110, 110), kStateColour[1]);
  // The click selects A, whose list sends it back to normal; still under the
  // pointer, it is hovered again. Selected is not a hover state, so for that
  // one frame no widget is hovered and the leave widget runs too.
  EXPECT_EQ(RunUntil(250), "Left,A2,A1");
  EXPECT_EQ(RunUntil(350), "B1,A0");
  EXPECT_EQ(PixelAt(210, 110), kStateColour[1]);
  EXPECT_EQ(PixelAt(110, 110), kStateColour[0]);
  // Enter clicks at the pointer: the toggle switches on, then shows its
  // selected-and-hovered picture.
  EXPECT_EQ(RunUntil(450), "Left,B2,B3");
  EXPECT_EQ(static_cast<CInputToggleButton*>(b)->on, 1);
  EXPECT_EQ(PixelAt(210, 110), kStateColour[3]);
  // Leaving every widget runs the leave action once; the toggle leaves silently.
  EXPECT_EQ(RunUntil(550), "Left");
  EXPECT_EQ(b->state, 2);
  EXPECT_EQ(PixelAt(210, 110), kStateColour[2]);

  // Arrows walk A, B, C (its opaque hot spot), the bar, the leave widget, and back.
  EXPECT_EQ(RunUntil(650), "A1");
  EXPECT_EQ(RunUntil(750), "B3,A0");
  EXPECT_EQ(RunUntil(850), "C1");
  InputPoint hot = c->GetPosition();
  EXPECT_LT(hot.x, 320);
  EXPECT_EQ(RunUntil(950), "Bar1,C0");
  EXPECT_EQ(RunUntil(1050), "Left,Bar0");
  EXPECT_EQ(RunUntil(1150), "Bar1");  // backwards from the leave widget
  // A hovered bar takes left and right for itself: 10 pixels, no actions.
  EXPECT_EQ(RunUntil(1165), "");
  EXPECT_EQ(barp->value, 2);
  EXPECT_EQ(t1->Placement().top, 110);
  EXPECT_EQ(RunUntil(1175), "");
  EXPECT_EQ(barp->value, 0);

  // Dragging the thumb with the button held, past the far end.
  EXPECT_EQ(RunUntil(1250), "");
  EXPECT_EQ(RunUntil(1350), "");
  EXPECT_EQ(RunUntil(1450), "BarMoved");
  EXPECT_EQ(barp->value, 31);  // 140 of 270 pixels
  EXPECT_EQ(t1->Placement().top, 240);
  // Out of the track the bar loses its hover once the pointer stops.
  EXPECT_EQ(RunUntil(1550), "BarMoved,Left,Bar0");
  EXPECT_EQ(barp->value, 60);
  EXPECT_EQ(t1->Placement().top, 370);
  EXPECT_EQ(PixelAt(710, 380), 0xFFFFFFu);
  EXPECT_EQ(RunUntil(1650), "");
  EXPECT_EQ(RunUntil(1750), "");  // released: moving no longer drags
  EXPECT_EQ(barp->value, 60);

  // The alpha-shaped button: its transparent half is not part of it.
  EXPECT_EQ(RunUntil(1850), "C1");
  EXPECT_EQ(RunUntil(1950), "Left,C0");
  EXPECT_EQ(c->state, 0);
  EXPECT_EQ(RunUntil(2050), "C1");  // the click's move hovers it first...
  EXPECT_EQ(RunUntil(2100), "");
  EXPECT_EQ(c->state, 1);
}

TEST_F(EngineInput, ScriptCommandsAddressWidgets) {
  Start("");
  CEngine& e = *engine_;
  for (int id = 0; id <= 7; ++id) e.CreateButton(0, 1000 + 10 * id, id, "./gfb/sys/a", 100, 100, 3, 1);
  auto state = [&](int id) { return e.input.list.FindId(id)->state; };

  e.RunLine("SetBtnStatus(2,-1,0,100)");
  e.RunLine("SetBtnStatus(4,-1,4,5)");
  e.RunLine("SetBtnStatus(0,5,3,7)");
  std::vector<int> states;
  for (int id = 2; id <= 7; ++id) states.push_back(state(id));
  EXPECT_EQ(states, (std::vector<int>{2, 0, 4, 2, 0, 2}));
  e.RunLine("SetBtnStatus2(0,-1,7,8)");
  EXPECT_EQ(state(7), 0);
  EXPECT_EQ(e.input.list.FindId(7)->changed, 0);

  e.RunLine("Click(0x10,20)");
  EXPECT_EQ(e.input.list.click, (InputPoint{16, 20}));

  e.RunLine("DeleteInput(5,9,6)");
  EXPECT_TRUE(e.input.list.FindId(5)->removed);
  EXPECT_FALSE(e.input.list.FindId(6)->removed);
  EXPECT_EQ(e.gfx.screen->FindLayer(1050), nullptr);
  EXPECT_NE(e.gfx.screen->FindLayer(1060), nullptr);

  // The message window's buttons are the first three widgets; they act only
  // while something waits.
  e.input.list.FindId(2)->SetState(2);
  e.RunLine("TxtBtnProc(3)");
  EXPECT_EQ(state(2), 2);
  e.SetWaitStatus(1);
  e.RunLine("TxtBtnProc(3)");
  EXPECT_EQ(state(2), 0);
  EXPECT_EQ(e.GetSysVar("$sys_savepage"), "3");
  EXPECT_EQ(e.Page(), page::kConfig);
  e.ReturnPage();  // the configuration page goes, and its widgets with it

  e.RunLine("UnHook()");
  e.InputUpdate();
  std::vector<int> ids;
  for (int i = 0; i < e.input.list.Count(); ++i) ids.push_back(e.input.list.At(i)->id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(e.gfx.screen->FindLayer(1030), nullptr);
  EXPECT_NE(e.gfx.screen->FindLayer(1020), nullptr);

  auto thumb = std::make_unique<CLayer>();
  ASSERT_TRUE(thumb->LoadImage(platform_->Files(), "./gfb/sys/thumb.gfb", 700, 100));
  CLayer* t0 = e.gfx.screen->AddLayer(1500, std::move(thumb));
  auto bar = std::make_unique<CInputTextBar>(e.gfx.screen.get());
  bar->id = 100;
  bar->Setup(t0, t0, {700, 100, 720, 400}, 60);
  bar->AddScriptAction(2, "");
  auto* barp = static_cast<CInputBar*>(e.input.list.Insert(std::move(bar)));
  e.RunLine("MoveBar(-1,100,75)");
  // A button whose pictures are missing is made without them and ignores input.
  CInput* ghost = e.CreateButton(0, 1900, 150, "./gfb/sys/missing", 0, 0, 3, 1);
  EXPECT_EQ(ghost->GetLayer(0), nullptr);
  e.InputClick(1, 1);
  EXPECT_EQ(barp->value, 60);
  e.InputUpdate();
  ASSERT_FALSE(e.shell.lineQueue.empty());
  EXPECT_EQ(e.shell.lineQueue.back(), "DrawBackText(0,60,0)");
}

TEST_F(EngineInput, WidgetsAndTasksTalkThroughActions) {
  Start(R"(
at 100 move 110 110
at 200 click 500 500
)");
  CEngine& e = *engine_;
  CInput* a = e.CreateButton(0, 1000, 1, "./gfb/sys/a", 100, 100, 3, 1);
  for (int n = 0; n < 6; ++n) a->AddScriptAction(n, "A" + std::to_string(n));
  // A skippable blocking wait whose end selects the button; a second blocking
  // task that the button's hover unblocks.
  auto wait = std::make_shared<CTimer>(e.platform);
  wait->Init(0, 0, 1);
  wait->SetDuration(100000);
  wait->SetSkippable(1);
  wait->SetBlocking(1);
  wait->AddAction(1, 0, task::kRelease);
  wait->AddAction(2, 1, CInputList::kCmdSelect);
  wait->AddCommand("WaitDone");
  wait->StartNow();
  e.gfx.tasks.Add(wait);
  auto hold = std::make_shared<CTimer>(e.platform);
  hold->Init(1, 0, 1);
  hold->SetBlocking(1);
  e.gfx.tasks.Add(hold);
  a->AddAction(1, 1, 1, task::kUnblock);

  EXPECT_EQ(RunUntil(50), "");
  EXPECT_TRUE(e.UpdateTasks());
  EXPECT_EQ(RunUntil(150), "A1");
  EXPECT_EQ(hold->IsBlocking(), 0);
  // A click on no widget skips the wait; its end action selects the button.
  EXPECT_EQ(RunUntil(250), "A0,WaitDone,A2");
  EXPECT_EQ(a->state, 2);
  EXPECT_EQ(e.gfx.tasks.IndexOf(0), -1);
  EXPECT_FALSE(e.UpdateTasks());
}

}  // namespace
}  // namespace sce::test
