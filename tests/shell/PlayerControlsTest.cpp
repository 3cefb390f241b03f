// The player's keys and buttons on an engine in its game state: what each
// changes in the system variables and which questions it asks.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

class CountingPlatform : public HeadlessPlatform {
 public:
  CountingPlatform() : HeadlessPlatform(HeadlessOptions{}) {}
  std::vector<std::string> captions;  // UTF-8
  bool answer = false;

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string& caption, const std::string&, MessageBoxKind) override {
    captions.push_back(SjisToUtf8(caption));
    return answer ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
  }
};

struct Case {
  const char* what;
  int page, waitStatus, justBuilt;
  const char* callSystem;  // scope-0 $call_system
  int key;
  const char* var;        // system variable to look at afterwards
  const char* expected;   // its value ("" for unset)
  const char* question;   // caption of the box asked, or ""
};

TEST(PlayerControls, KeysFollowTheTable) {
  const Case cases[] = {
      {"Escape in game opens the configuration", page::kGame, 1, 0, "0", vk::kEscape, "$sys_savepage", "3", ""},
      {"Escape without a waiting message", page::kGame, 0, 0, "0", vk::kEscape, "$sys_savepage", "", ""},
      {"F1 in game opens the save screen", page::kGame, 2, 0, "0", vk::kF1, "$sys_savepage", "4", ""},
      {"F2 in game opens the load screen", page::kGame, 1, 0, "0", vk::kF1 + 1, "$sys_savepage", "5", ""},
      {"F1 on the title does nothing", page::kTitle, 1, 0, "0", vk::kF1, "$sys_savepage", "", ""},
      {"keys are ignored while a page is being built", page::kGame, 1, 1, "0", vk::kEscape, "$sys_savepage", "", ""},
      {"F3 in game with a waiting message starts skipping", page::kGame, 1, 0, "0", vk::kF1 + 2, "$sys_skipmode", "1",
       ""},
      {"F3 without a waiting message", page::kGame, 0, 0, "0", vk::kF1 + 2, "$sys_skipmode", "", ""},
      {"S asks for a quick save on the game page", page::kGame, 0, 0, "0", 'S', "$sys_savepage", "", "QuickSave"},
      {"F11 the same", page::kGame, 0, 0, "0", vk::kF12 - 1, "$sys_savepage", "", "QuickSave"},
      {"no quick save while the system page is called", page::kGame, 0, 0, "1", 'S', "$sys_savepage", "", ""},
      {"no quick save on the title", page::kTitle, 0, 0, "0", 'S', "$sys_savepage", "", ""},
      {"L asks for a quick load on the title", page::kTitle, 0, 0, "0", 'L', "$sys_savepage", "", "QuickLoad"},
      {"F12 on the load screen", page::kLoad, 0, 0, "0", vk::kF12, "$sys_savepage", "", "QuickLoad"},
      {"no quick load on the configuration page", page::kConfig, 0, 0, "0", 'L', "$sys_savepage", "", ""},
      {"F4 switches to full screen", page::kNone, 0, 0, "0", vk::kF1 + 3, "$sys_crt", "1", ""},
  };
  for (const Case& c : cases) {
    CountingPlatform platform;
    platform.CreateMainWindow("sce");
    CEngine engine(platform, EngineOptions{});
    engine.pages.SetCurrent(c.page);
    engine.SetWaitStatus(c.waitStatus);
    if (c.justBuilt) engine.pages.MarkBuilt();
    engine.SetScopeVar(0, "$call_system", c.callSystem);
    engine.OnKeyDown(c.key);
    EXPECT_EQ(engine.GetSysVar(c.var), c.expected) << c.what;
    if (*c.question) {
      ASSERT_EQ(platform.captions.size(), 1u) << c.what;
      EXPECT_EQ(platform.captions[0], c.question) << c.what;
    } else {
      EXPECT_TRUE(platform.captions.empty()) << c.what;
    }
  }
}

TEST(PlayerControls, F3StopsSkippingAndF4SwitchesBack) {
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  engine.pages.SetCurrent(page::kGame);
  engine.SetSysVar("$sys_skipmode", "1");
  engine.OnKeyDown(vk::kF1 + 2);
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "0");
  engine.OnKeyDown(vk::kF1 + 3);
  EXPECT_TRUE(platform.IsFullscreen());
  engine.OnKeyDown(vk::kF1 + 3);
  EXPECT_FALSE(platform.IsFullscreen());
  EXPECT_EQ(engine.GetSysVar("$sys_crt"), "0");
}

TEST(PlayerControls, RightClickDuringSkipOnlyStopsSkipping) {
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  engine.pages.SetCurrent(page::kGame);
  engine.SetWaitStatus(1);
  engine.SetSysVar("$sys_skip", "1");
  engine.SetSysVar("$sys_skipmode", "1");
  engine.SetSysVar("$sys_savepage", "7");
  engine.OnRightClick();
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "0");
}

TEST(PlayerControls, ClosingAnsweredNoKeepsRunningAndYesLeavesInOrder) {
  // The orderly end writes the game's data files: into a directory of its own.
  test::TempDir dir("close");
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  Event close;
  close.type = Event::Type::Close;
  platform.answer = false;
  EXPECT_NO_THROW(engine.HandleEvent(close));
  ASSERT_EQ(platform.captions.size(), 1u);
  EXPECT_EQ(platform.captions[0], "終了");
  platform.answer = true;
  try {
    engine.HandleEvent(close);
    ADD_FAILURE() << "a Yes must end the run";
  } catch (const EngineExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "dat_c/system.dat"));
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace sce
