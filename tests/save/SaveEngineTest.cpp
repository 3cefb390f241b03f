// Saving and loading on a headless engine: what a save records and restores,
// a save that cannot be written, a damaged save that is not loaded, the
// scene-start snapshot.
#include <gtest/gtest.h>

#include "graphics/surface/Bmp.h"
#include "save/SaveFormat.h"
#include "save/SavePaths.h"
#include "script/draw/DrawFixture.h"

namespace sce::test {
namespace {

// Host operations whose writes fail as on a full disk.
class FullDisk : public HostFiles {
 public:
  bool WriteDurable(const std::string& path, const void* data, size_t size) override {
    // A third of the bytes really lands at the given path before the failure is reported, so a
    // writer that went straight onto the save would ruin the old one.
    HostFiles::WriteDurable(path, data, size / 3);
    return false;
  }
};

class SaveEngineTest : public DrawFixture {
 protected:
  // A script whose line at offset kLine is where the game was saved.
  void Scene() {
    WritePicture(platform_->Files(), "./gfb/bg/round02.gfb", 800, 600, 0, 255, true);
    WriteText("./scr/a.sce", "Title(){\r\n  Wait(10);\r\n  ClickWait();\r\n}\r\n");
    // No script is running, so the position is set by hand; the save takes it from these fields as
    // "name:offset" and the depth.
    engine_->script.scriptName = "./scr/a.sce";
    engine_->script.statementStart = kLine;
    engine_->script.depth = 1;
    Run("Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0)");
    Run("Draw(3, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
    engine_->SetScopeVar(0, "$story", "12");
    engine_->SetScopeVar(0, "$save_gametime", "day 3");
    // Scope 0 holds the globals; a second scope shows that locals travel in the save too.
    engine_->SetScopeVar(2, "local", "x");
    RunFor(50);
  }
  std::string Log() { return ReadText(dir_ / "log.txt"); }
  // The first two lines take 10 and 13 bytes, so ClickWait's line starts at 23 and offset 24 lies
  // in its indentation.
  static constexpr int kLine = 24;
};

TEST_F(SaveEngineTest, ASaveLoadsBackScreenVariablesAndPosition) {
  Start();
  Scene();
  engine_->CaptureThumbnail();
  const CBmp* thumb = engine_->gfx.thumbnail.get();
  ASSERT_TRUE(thumb && thumb->Width() == 240 && thumb->Height() == 180);
  // 800 x 600 shrinks to 240 x 180, a factor of 0.3, so (10, 10) shows the screen near (33, 33),
  // left of the character drawn from x = 100 and thus plain room.
  EXPECT_EQ(thumb->PixelAt(10, 10) & 0xFFFFFF, 0x204060u) << "the thumbnail is the screen, scaled";
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(5), thumb));
  EXPECT_EQ(engine_->GetScopeVar(0, "$save_script"), "./scr/a.sce:24");
  EXPECT_EQ(engine_->GetScopeVar(0, "$save_nest"), "1");
  EXPECT_FALSE(engine_->GetScopeVar(0, "$save_time").empty());
  // One point on the character's picture and one far to its right; both are compared again after
  // the load.
  const uint32_t character = Pixel(150, 300), room = Pixel(700, 300);

  std::string gametime, time, scene;
  int simapan = -1;
  ASSERT_TRUE(engine_->ReadSaveInfo(SlotPath(5), gametime, time, scene, simapan));
  EXPECT_EQ(gametime, "day 3");
  EXPECT_EQ(time, engine_->GetScopeVar(0, "$save_time"));
  // Scene sets no $save_scene, and a missing variable reads as empty text.
  EXPECT_EQ(scene, "");
  auto read = engine_->ReadThumbnail(SlotPath(5));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->PixelAt(10, 10), thumb->PixelAt(10, 10));

  // Change everything, then load.
  Run("Clear(./gfb/bg/sky.gfb, DRAW_NORMAL, 0)");
  engine_->SetScopeVar(0, "$story", "99");
  engine_->script.scopes[2].Clear();
  engine_->script.depth = 0;
  RunFor(50);
  // Without this check the comparison at the end would also pass if the load redrew nothing.
  ASSERT_NE(Pixel(700, 300), room);
  ASSERT_TRUE(engine_->LoadGame(SlotPath(5)));
  EXPECT_EQ(engine_->script.depth, 1);
  // The saved statementStart comes back as the cursor, so the game resumes with the statement it
  // was in when it was saved.
  EXPECT_EQ(engine_->script.cursorOffset, kLine);
  EXPECT_EQ(engine_->script.scriptName, "./scr/a.sce");
  RunFor(600);  // the load's transition
  // The transition's last frame is the rule effect's own blend (one level off
  // in places); a full recomposition then shows the restored scene itself.
  Run("Draw(9, ./gfb/bg/white.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, DRAW_NORMAL, 0)");
  RunFor(50);
  Run("Del(9, DRAW_NORMAL, 0)");
  RunFor(50);
  EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "12");
  EXPECT_EQ(engine_->GetScopeVar(2, "local"), "x");
  EXPECT_EQ(Pixel(700, 300), room);
  EXPECT_EQ(Pixel(150, 300), character);
}

TEST_F(SaveEngineTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  Start();
  ASSERT_TRUE(platform_->Diag().OpenLog(dir_ / "log.txt"));
  Scene();
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(1), nullptr));
  auto before = ReadText(SlotPath(1));
  platform_->Files().SetHost(std::make_unique<FullDisk>());
  // A changed variable makes the new save differ from the old one, so equal bytes below prove that
  // the old file stayed.
  engine_->SetScopeVar(0, "$story", "13");
  EXPECT_FALSE(engine_->WriteSaveFile(SlotPath(1), nullptr));
  platform_->Files().SetHost(nullptr);
  EXPECT_EQ(ReadText(SlotPath(1)), before);
  // Exactly one entry, the old save: the partial write has left no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("dat_c"), std::filesystem::directory_iterator{}), 1);
  // The player is told by an error box, which the headless platform writes to the log opened
  // above.
  EXPECT_NE(Log().find("box\tError\t"), std::string::npos) << Log();
}

TEST_F(SaveEngineTest, ADamagedSaveIsNotLoadedAndTheGameGoesOn) {
  Start();
  Scene();
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(2), nullptr));
  std::string bytes = ReadText(SlotPath(2));
  // 12 bytes are the tag and the size field, 172854 the picture. Of the 30 left, 12 are the
  // block's tag and count and 12 the first entry's header, so the file ends 6 bytes into that
  // entry's data.
  WriteText(SlotPath(3), bytes.substr(0, 12 + 172854 + 30));  // cut inside scope 0
  WriteText(SlotPath(4), "THUMB   junk");
  engine_->script.scriptName = "./scr/gone.sce";  // a save whose script is not there would end the run
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(6), nullptr));
  // Set after the last save, so "77" is in none of the files and any value leaking in from a
  // refused load would show.
  engine_->SetScopeVar(0, "$story", "77");
  // In turn: cut short, not a save, whole but with its script gone, and not written at all.
  for (int slot : {3, 4, 6, 50}) {
    EXPECT_FALSE(engine_->LoadGame(SlotPath(slot))) << slot;
    EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "77") << slot;
    std::string a, b, c;
    int d;
    // Slot 6 is a sound file, so its information can be read although loading it is refused.
    EXPECT_EQ(engine_->ReadSaveInfo(SlotPath(slot), a, b, c, d), slot == 6) << slot;
  }
  EXPECT_FALSE(engine_->ReadThumbnail(SlotPath(4)));
}

TEST_F(SaveEngineTest, SceneStartSnapshotTravelsInTheSaveAndRewinds) {
  Start();
  Scene();
  engine_->SetScopeVar(0, "$save_scene", "opening");
  // Takes the snapshot of the variables and the position, and leaves $save_scene empty for the new
  // scene.
  engine_->SetBlockHead();
  EXPECT_TRUE(engine_->SceneSnapshotExists());
  EXPECT_EQ(engine_->GetScopeVar(0, "$save_scene"), "");
  EXPECT_EQ(engine_->save.snapshot[0].GetString("$story"), std::string("12"));
  // From here the live state differs from the snapshot, story 20 against 12 and offset 40 against
  // 24, so the checks can tell which one came back.
  engine_->SetScopeVar(0, "$story", "20");
  engine_->script.statementStart = 40;
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(7), nullptr));
  // Dropped so that the snapshot found after reading can only have come from the file.
  engine_->DropSceneSnapshot();
  EXPECT_FALSE(engine_->SceneSnapshotExists());
  ASSERT_EQ(engine_->ReadSaveFile(SlotPath(7)), 1);
  ASSERT_TRUE(engine_->SceneSnapshotExists());
  EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "20");
  // The read restored the live state; only this call goes back to the snapshot. Its argument ends
  // up in both $local_simapan and $sys_simapan.
  engine_->RewindToSceneStart(1);
  EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "12");
  EXPECT_EQ(engine_->GetScopeVar(0, "$local_simapan"), "1");
  EXPECT_EQ(engine_->GetSysVar("$sys_simapan"), "1");
  EXPECT_EQ(engine_->script.cursorOffset, kLine);
}

TEST_F(SaveEngineTest, AJoinedChainComesBackForTheNextMessage) {
  Start();
  Scene();
  engine_->SetScopeVar(0, "$save_strings00", "first line of the chain");
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(8), nullptr));
  // Slot 9 is the same save without the chain's text, the counterpart to slot 8.
  engine_->RemoveGlobal("$save_strings00");
  ASSERT_TRUE(engine_->WriteSaveFile(SlotPath(9), nullptr));
  // Leftovers of the running game, which a load has to replace and not merge with.
  engine_->msg.joinFlag = 1;
  engine_->msg.joinText = "a chain of the game left";
  ASSERT_TRUE(engine_->LoadGame(SlotPath(8)));
  // A saved chain sets the flag to 2 with its text, so the next message can go on from it; a save
  // without one clears both, as slot 9 shows.
  EXPECT_EQ(engine_->msg.joinFlag, 2);
  EXPECT_EQ(engine_->msg.joinText, "first line of the chain");
  ASSERT_TRUE(engine_->LoadGame(SlotPath(9)));
  EXPECT_EQ(engine_->msg.joinFlag, 0);
  EXPECT_EQ(engine_->msg.joinText, "");
}

TEST_F(SaveEngineTest, QuickSaveAndQuickLoad) {
  Start();
  Scene();
  engine_->SetScopeVar(0, "$call_system", "1");
  engine_->QuickSave();
  EXPECT_FALSE(std::filesystem::exists(kQuickSavePath)) << "no quick save while a recollection scene plays";
  engine_->SetScopeVar(0, "$call_system", "0");
  // A system variable at the time of the quick save; after the quick load it is expected as the
  // game's own $local_simapan.
  engine_->SetSysVar("$sys_simapan", "1");
  engine_->QuickSave();
  ASSERT_TRUE(std::filesystem::exists(kQuickSavePath));
  // Changed after the save, so "12" below can only come from the file.
  engine_->SetScopeVar(0, "$story", "5");
  engine_->QuickLoad();
  EXPECT_EQ(engine_->GetScopeVar(0, "$story"), "12");
  EXPECT_EQ(engine_->GetScopeVar(0, "$local_simapan"), "1");
}

}  // namespace
}  // namespace sce::test
