// A message waiting for its click costs only the mark's frames: the engine
// run in-process on the virtual clock, with the compositor's counters read.
#include <gtest/gtest.h>

#include <filesystem>

#include "message/MessageGameFiles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"

namespace sce::test {
namespace {

TEST(ClickWait, OnlyTheMarksFramesAreDrawnAndPresented) {
  TempDir dir("click_wait");
  ASSERT_TRUE(WriteMessageGame(dir / "game", "Title(){\n  Print(ABCDEFGHIJ);\n  Print(END);\n}\n"));
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir / "game");
  {
    HeadlessPlatform platform{HeadlessOptions{}};
    CEngine engine(platform, EngineOptions{});
    engine.Create();
    engine.RunFirstStart();
    engine.LoadInitialGlobals("./dat/game.dat");
    engine.StartGame();
    auto runUntil = [&](uint32_t ms) {
      while (platform.Elapsed() < ms) engine.FrameStep();
    };
    runUntil(1000);  // the text (400 ms) is complete, the mark animates
    ASSERT_EQ(engine.WaitStatus(), wait::kMessage);
    const CScreen::Stats before = engine.gfx.screen->GetStats();
    runUntil(3000);
    const CScreen::Stats after = engine.gfx.screen->GetStats();
    // Two seconds of 200 ms frames: ten pictures of the mark, nothing else.
    EXPECT_NEAR(double(after.composed - before.composed), 10.0, 1.0);
    EXPECT_NEAR(double(after.presented - before.presented), 10.0, 1.0);
  }
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace sce::test
