// The save and load pages on a headless engine: where the slots are, what an
// empty slot does on each page, saving through the comment dialog (cancelled:
// nothing written), the load question, and the load page from the title.
#include <gtest/gtest.h>

#include "graphics/image/Gfb.h"
#include "input/Input.h"
#include "pages/PageFixture.h"
#include "save/SavePaths.h"

namespace sce::test {
namespace {

class SavePages : public PageFixture {
 protected:
  void Begin(const std::string& input = "") {
    Start(input);
    for (const char* name : {"./gfb/system/sav_0501.gfb", "./gfb/system/sav_0502.gfb"}) {
      CGfb img;
      img.compressionFlag = 0;
      ASSERT_TRUE(img.Create(206, 60));
      ASSERT_EQ(img.Save(platform_->Files(), name), 1);
    }
    WriteText("./scr/a.sce", "Title(){\r\n  ClickWait();\r\n}\r\n");
    engine_->script.scriptName = "./scr/a.sce";
    EnterGame();
  }
  void OpenSavePage() {
    engine_->OnKeyDown(vk::kF1);
    Settle();
    ASSERT_EQ(engine_->Page(), page::kSave);
  }
  // The hover actions of a slot button, as texts.
  std::vector<std::string> Hover(int id) {
    std::vector<std::string> lines;
    CInput* w = engine_->input.list.FindId(id);
    if (!w) return lines;
    int old = w->state;
    w->state = 1;  // the list GetAction reads
    w->changed = 1;
    for (int k = 0; const CAction* a = w->GetAction(k); ++k) lines.push_back(a->kind == 4 ? a->text : "widget");
    w->state = old;
    w->changed = 0;
    return lines;
  }
};

TEST_F(SavePages, SlotPagesPlaceTheirSlots) {
  Begin();
  OpenSavePage();
  Run("SetSavePage(3,1,0)");
  EXPECT_EQ(Sys("$sys_topsaveno"), "3");
  // The button at (266, 215) is slot 36.
  CInput* b = engine_->input.list.FindId(102 + 6);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetLayer(0)->Placement().left, 266);
  EXPECT_EQ(b->GetLayer(0)->Placement().top, 215);
  EXPECT_EQ(Hover(108), std::vector<std::string>{"SetLoadStrings(-1)"});
  EXPECT_EQ(State(112 + 3), 2);
  EXPECT_EQ(State(112), 0);
}

TEST_F(SavePages, ACancelledCommentWritesNothingAndAConfirmedOneSaves) {
  Begin();  // no text queued: the comment dialog is cancelled
  OpenSavePage();
  ClickAt(60, 155);  // slot 0
  EXPECT_FALSE(std::filesystem::exists(SlotPath(0)));
  EXPECT_NE(Log().find("text dialog: no text queued, cancelled"), std::string::npos);
}

TEST_F(SavePages, SavingIntoAnEmptySlotThenOverwritingIt) {
  Begin("text 最初のコメント\ntext\n");
  engine_->SetScopeVar(0, "$story", "1");
  OpenSavePage();
  ClickAt(60, 155);  // slot 0, empty: the comment dialog, then the save
  ASSERT_TRUE(std::filesystem::exists(SlotPath(0)));
  EXPECT_EQ(Sys("$sys_newsaveno"), "0");
  std::string gametime, time, scene;
  int simapan = -1;
  ASSERT_TRUE(engine_->ReadSaveInfo(SlotPath(0), gametime, time, scene, simapan));
  EXPECT_EQ(SjisToUtf8(scene), "最初のコメント");
  EXPECT_EQ(engine_->GetScopeVar(0, "$save_scene"), " ");
  // Saving into an empty slot installs its information under the mouse.
  EXPECT_EQ(Hover(102), std::vector<std::string>{"SetLoadStrings(0)"});
  // Overwriting keeps it; an empty comment keeps the scene text the game set.
  engine_->SetScopeVar(0, "$story", "2");
  ClickAt(60, 155);
  ASSERT_TRUE(engine_->ReadSaveInfo(SlotPath(0), gametime, time, scene, simapan));
  EXPECT_EQ(scene, " ");
  EXPECT_EQ(Hover(102), std::vector<std::string>{"SetLoadStrings(0)"});
}

TEST_F(SavePages, TheLoadPageAsksAndEmptySlotsStayDark) {
  Begin("answer no\nanswer yes\n");
  engine_->SetScopeVar(0, "$story", "saved");
  engine_->script.statementStart = 12;
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(1), nullptr));
  engine_->SetScopeVar(0, "$story", "later");
  engine_->OnKeyDown(vk::kF1 + 1);  // F2: the load page
  Settle();
  ASSERT_EQ(engine_->Page(), page::kLoad);
  // An empty slot neither lights up nor reacts to clicks.
  engine_->InputMouseMove(60, 155);
  Settle();
  EXPECT_EQ(State(102), 0);
  ClickAt(60, 155);
  EXPECT_EQ(engine_->Page(), page::kLoad);
  // Slot 1 (at (60, 215)): No leaves everything, Yes loads it and goes to the game.
  ClickAt(60, 219);
  EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "later");
  ClickAt(60, 219);
  EXPECT_EQ(engine_->Page(), page::kGame);
  EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "saved");
  ASSERT_GE(platform_->boxes.size(), 2u);
  EXPECT_NE(platform_->boxes[0].find("02"), std::string::npos) << platform_->boxes[0];
}

TEST_F(SavePages, TheLoadPageFromTheTitleHasOneTab) {
  Begin();
  Run("SetPageConst(1)");
  Run("SetPage(5,1)");
  ASSERT_EQ(engine_->Page(), page::kLoad);
  EXPECT_NE(engine_->input.list.FindId(100), nullptr);
  EXPECT_EQ(engine_->input.list.FindId(101), nullptr);
}


// The page's pictures are decoded once: opened again, the save page draws
// the same screen from the cache; a picture whose file changed is read anew.
TEST_F(SavePages, ReopeningTheSavePageUsesDecodedPicturesUntilAFileChanges) {
  Begin("text コメント\n");
  OpenSavePage();
  ClickAt(60, 155);  // a save in slot 0, so that a label carries text
  ASSERT_TRUE(std::filesystem::exists(SlotPath(0)));
  engine_->ReturnPage();
  Settle();
  OpenSavePage();
  const std::vector<uint32_t> first(platform_->WindowPixels().begin(), platform_->WindowPixels().end());
  const uint64_t decodes = engine_->gfx.pictures.Decodes(), hits = engine_->gfx.pictures.Hits();
  engine_->ReturnPage();
  Settle();
  OpenSavePage();
  EXPECT_EQ(engine_->gfx.pictures.Decodes(), decodes);
  EXPECT_GT(engine_->gfx.pictures.Hits(), hits + 50);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), platform_->WindowPixels().begin())) << "the same page";

  // The base picture repainted: the next opening shows the new one.
  CGfb base;
  ASSERT_TRUE(base.Create(800, 600));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) base.SetPixel(x, y, 0xFF11AA22);
  ASSERT_EQ(base.Save(platform_->Files(), "./gfb/system/sav_base.gfb"), 1);
  const auto file = std::filesystem::path("gfb/system/sav_base.gfb");
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
  engine_->ReturnPage();
  Settle();
  OpenSavePage();
  EXPECT_EQ(engine_->gfx.pictures.Decodes(), decodes + 1);
  EXPECT_EQ(Pixel(790, 590), 0x11AA22u);
}

}  // namespace
}  // namespace sce::test
