// The player's keys and buttons on an engine in its game state: what each
// changes in the system variables and which questions it asks.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resource/GameConfig.h"
#include "shell/Engine.h"
#include "support/CallRecorder.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

// The quick save writes its file into the game directory: each test gets its own.
class PlayerControls : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process, so the old one is kept before the move and
  // put back in TearDown. That runs before dir_ is destroyed, so the process is no longer inside
  // the directory by then.
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_); }
  // A new fixture object is built for each test, and this directory with it. Engines made in one
  // test still share it, so files written by one row can be seen by the next.
  test::TempDir dir_{"controls"};
  std::filesystem::path old_;
};

// Answers message boxes without a user: it notes each caption and gives the same answer until the
// test changes it. With the default No, a test can see that a question was asked without the save
// or load being carried out.
class CountingPlatform : public HeadlessPlatform {
 public:
  CountingPlatform() : HeadlessPlatform(HeadlessOptions{}) {}
  std::vector<std::string> captions;  // UTF-8
  bool answer = false;

 protected:
  // Captions arrive in Shift-JIS and are converted so that they can be compared with the UTF-8
  // literals of the tests. The message text and the kind of box are not looked at.
  MessageBoxAnswer NativeMessageBox(const std::string& caption, const std::string&, MessageBoxKind) override {
    captions.push_back(SjisToUtf8(caption));
    return answer ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
  }
};

struct Case {
  const char* what;
  // A waitStatus other than 0 stands for a waiting message, and the rows use both 1 and 2. A
  // justBuilt of 1 puts the engine in the state just after a page was built, when keys are
  // ignored.
  int page, waitStatus, justBuilt;
  const char* callSystem;  // scope-0 $call_system
  int key;
  const char* var;       // system variable to look at afterwards
  const char* expected;  // its value ("" for unset)
  const char* question;  // caption of the box asked, or ""
};

TEST_F(PlayerControls, KeysFollowTheTable) {
  // Function keys are written as offsets, so vk::kF1 + 2 is F3 and vk::kF12 - 1 is F11. Most rows
  // look at $sys_savepage, which shows the screen that was opened: 3 after Escape, 4 after F1, 5
  // after F2. Rows with a question also expect it to stay unset, as asking alone must not open a
  // page.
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
  // Each row gets its own platform and engine, so no variable or caption carries over. The
  // platform is declared first because the engine is built on it and must be destroyed before it.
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
      // Exactly one box is allowed, and the ASSERT also guards the read of captions[0].
      ASSERT_EQ(platform.captions.size(), 1u) << c.what;
      EXPECT_EQ(platform.captions[0], c.question) << c.what;
    } else {
      EXPECT_TRUE(platform.captions.empty()) << c.what;
    }
  }
}

// A key the settings give a game action works as the game's key, which keeps
// working; a player's action moved to another key leaves its old key free.
TEST_F(PlayerControls, BoundKeysActAsTheGamesKeys) {
  GameConfig toml;
  ASSERT_TRUE(toml.Parse("[keys]\nquick_load = \"Q\"\nmute = \"F9\"\nright_click = \"BACK\"\n", "settings.toml"));
  EngineOptions options;
  std::vector<std::string> errors;
  // The bindings have to be in the options before an engine is built, as the constructor is what
  // hands them over.
  options.keys.Read(toml, "settings.toml", errors);
  ASSERT_TRUE(errors.empty());
  // Q is the key from the settings; L and F12 are the game's own and must still ask the same
  // question. The casts make all three values int, which the braced list needs to have one type.
  for (int key : {int('Q'), int('L'), vk::kF12}) {
    CountingPlatform platform;
    platform.CreateMainWindow("sce");
    CEngine engine(platform, options);
    engine.pages.SetCurrent(page::kTitle);
    engine.OnKeyDown(key);
    ASSERT_EQ(platform.captions.size(), 1u) << key;
    EXPECT_EQ(platform.captions[0], "QuickLoad") << key;
  }
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, options);
  // M is tried first, while the sound is still on: if it kept its default binding, muted would
  // already be true here.
  engine.OnKeyDown('M');
  EXPECT_FALSE(engine.snd.muted);
  engine.OnKeyDown(vk::kF12 - 3);  // F9
  EXPECT_TRUE(engine.snd.muted);
  // Backspace is a right click now: it stops skipping as the mouse's would.
  engine.pages.SetCurrent(page::kGame);
  // Skipping has to be running for the right click to have something to stop, and the 0 expected
  // below differs from the empty value of a variable that was never set.
  engine.SetSysVar("$sys_skip", "1");
  engine.SetSysVar("$sys_skipmode", "1");
  engine.OnKeyDown(vk::kBack);
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "0");
}

// Gamepad buttons act through their bindings: A is Enter, the left shoulder
// the backlog key, the right one skip mode, B a right click.
TEST_F(PlayerControls, GamepadButtonsActAsTheirKeys) {
  struct PadCase {
    const char* what;
    int button;
    const char* var;
    const char* expected;
  } cases[] = {
      {"the right shoulder starts skip mode", pad::kRightShoulder, "$sys_skipmode", "1"},
      {"start opens the configuration", pad::kStart, "$sys_savepage", "3"},
      {"B stops skipping as a right click", pad::kB, "$sys_skip", "0"},
  };
  for (const PadCase& c : cases) {
    CountingPlatform platform;
    platform.CreateMainWindow("sce");
    CEngine engine(platform, EngineOptions{});
    engine.pages.SetCurrent(page::kGame);
    // A waiting message is needed here: the keys behind the right shoulder and Start, F3 and
    // Escape, do nothing in game without one.
    engine.SetWaitStatus(1);
    // Only B needs skipping to be on already. Setting it for the right shoulder as well would make
    // that button stop skipping instead of starting it.
    if (c.button == pad::kB) {
      engine.SetSysVar("$sys_skip", "1");
      engine.SetSysVar("$sys_skipmode", "1");
    }
    // Buttons come in through HandleEvent, with the pad button number in the key field. The event
    // type tells it apart from a key code.
    Event e;
    e.type = Event::Type::PadButton;
    e.key = c.button;
    engine.HandleEvent(e);
    EXPECT_EQ(engine.GetSysVar(c.var), c.expected) << c.what;
  }
  // Buttons given other actions in the settings: none for the left shoulder, skip for X.
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  GameConfig toml;
  ASSERT_TRUE(toml.Parse("[gamepad]\nright_shoulder = \"none\"\nx = \"skip\"\n", "settings.toml"));
  EngineOptions options;
  std::vector<std::string> errors;
  options.keys.Read(toml, "settings.toml", errors);
  CEngine engine(platform, options);
  engine.pages.SetCurrent(page::kGame);
  engine.SetWaitStatus(1);
  Event e;
  e.type = Event::Type::PadButton;
  e.key = pad::kRightShoulder;
  engine.HandleEvent(e);
  // Page and wait status are the same as in the table above, where this button gave 1, so the
  // empty value comes from the "none" binding alone. X is pressed afterwards because it sets the
  // variable.
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "");
  e.key = pad::kX;
  engine.HandleEvent(e);
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "1");
}

TEST_F(PlayerControls, F3StopsSkippingAndF4SwitchesBack) {
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  engine.pages.SetCurrent(page::kGame);
  engine.SetSysVar("$sys_skipmode", "1");
  // No wait status is set in this test: F3 needs a waiting message to start skipping, but not to
  // stop it.
  engine.OnKeyDown(vk::kF1 + 2);
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "0");
  // F4 toggles, so the same key is pressed twice, and both the platform's window state and
  // $sys_crt have to follow it back.
  engine.OnKeyDown(vk::kF1 + 3);
  EXPECT_TRUE(platform.IsFullscreen());
  engine.OnKeyDown(vk::kF1 + 3);
  EXPECT_FALSE(platform.IsFullscreen());
  EXPECT_EQ(engine.GetSysVar("$sys_crt"), "0");
}

TEST_F(PlayerControls, RightClickDuringSkipOnlyStopsSkipping) {
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  engine.pages.SetCurrent(page::kGame);
  engine.SetWaitStatus(1);
  engine.SetSysVar("$sys_skip", "1");
  engine.SetSysVar("$sys_skipmode", "1");
  // Page 7 is what a right click would open in game if nothing were being skipped, so this click
  // has a page it could wrongly go to.
  engine.SetSysVar("$sys_savepage", "7");
  engine.OnRightClick();
  EXPECT_EQ(engine.GetSysVar("$sys_skipmode"), "0");
}

// Which page, message and save operations each key or button calls.
TEST_F(PlayerControls, KeysAndButtonsCallTheOperationsOfTheirPages) {
  // Negative, so that they can't collide with a key code in the same column.
  constexpr int kRight = -1, kLeft = -2;  // the mouse buttons in the event column
  struct CallCase {
    const char* what;
    // The page to record underneath the current one, where 0 means none. It decides some results:
    // Escape on the configuration returns when the game is below and does nothing when the title
    // is.
    int page, waitStatus, pageBelow;
    std::vector<std::pair<const char*, const char*>> sysVars;
    int event;  // a key, kRight or kLeft
    bool answer;
    // The complete list in order; an empty one means that the event must call none of the recorded
    // operations.
    std::vector<std::string> calls;
  };
  // Neighbouring rows often differ in one value, which is then the cause of the different result.
  // On the gallery a right click returns with $sys_cgtask at -1 but calls nothing with it at 3,
  // and F5 gives SetAuto(1) or SetAuto(0) depending on $sys_auto.
  const CallCase cases[] = {
      {"Escape in game", page::kGame, 1, 0, {}, vk::kEscape, false, {"SetPage(3,1)"}},
      {"Escape on a page over the game", page::kConfig, 0, page::kGame, {}, vk::kEscape, false, {"ReturnPage()"}},
      {"Escape on a page over the title", page::kConfig, 0, page::kTitle, {}, vk::kEscape, false, {}},
      {"Space in game", page::kGame, 1, 0, {}, vk::kSpace, false, {"ToggleWindowByPlayer()"}},
      {"Space without a waiting message", page::kGame, 0, 0, {}, vk::kSpace, false, {}},
      {"Page Up in game", page::kGame, 1, 0, {}, vk::kPrior, false, {"SetPage(6,1)"}},
      {"Page Up in the backlog", page::kBacklog, 0, page::kGame, {}, vk::kPrior, false, {"BacklogScroll(-1)"}},
      {"Page Down in the backlog", page::kBacklog, 0, page::kGame, {}, vk::kNext, false, {"BacklogScroll(1)"}},
      {"F3 with a waiting message", page::kGame, 1, 0, {{"$sys_curskip", "1"}}, vk::kF1 + 2, false, {"SetSkip(1)"}},
      {"F3 while skipping", page::kGame, 1, 0, {{"$sys_skipmode", "1"}}, vk::kF1 + 2, false, {"SetSkip(0)"}},
      {"F5 in game", page::kGame, 1, 0, {}, vk::kF1 + 4, false, {"SetAuto(1)"}},
      {"F5 in auto mode", page::kGame, 1, 0, {{"$sys_auto", "1"}}, vk::kF1 + 4, false, {"SetAuto(0)"}},
      {"quick save answered yes", page::kGame, 0, 0, {}, 'S', true, {"QuickSave()"}},
      {"quick save answered no", page::kGame, 0, 0, {}, 'S', false, {}},
      {"quick load answered yes", page::kTitle, 0, 0, {}, 'L', true, {"QuickLoad()"}},
      {"right click while skipping only stops it",
       page::kGame,
       1,
       0,
       {{"$sys_skip", "1"}},
       kRight,
       false,
       {"SetSkip(0)"}},
      {"right click in auto mode only stops it",
       page::kGame,
       1,
       0,
       {{"$sys_auto", "1"}},
       kRight,
       false,
       {"SetAuto(0)"}},
      {"right click in game", page::kGame, 1, 0, {{"$sys_savepage", "7"}}, kRight, false, {"SetPage(7,1)"}},
      {"right click in game without a wait", page::kGame, 0, 0, {}, kRight, false, {}},
      {"right click on a page", page::kConfig, 0, page::kGame, {}, kRight, false, {"ReturnPage()"}},
      {"right click on a gallery picture", page::kGallery, 0, page::kTitle, {{"$sys_cgtask", "3"}}, kRight, false, {}},
      {"right click on the gallery",
       page::kGallery,
       0,
       page::kTitle,
       {{"$sys_cgtask", "-1"}},
       kRight,
       false,
       {"ReturnPage()"}},
      {"left click in game", page::kGame, 1, 0, {}, kLeft, false, {}},
  };
  for (const CallCase& c : cases) {
    std::filesystem::remove_all("dat");  // a quick save of an earlier case is not there to load
    CountingPlatform platform;
    platform.CreateMainWindow("sce");
    platform.answer = c.answer;
    CEngine engine(platform, EngineOptions{});
    engine.pages.SetCurrent(c.page);
    if (c.pageBelow) engine.pages.Record(c.pageBelow, true);
    engine.SetWaitStatus(c.waitStatus);
    for (const auto& [name, value] : c.sysVars) engine.SetSysVar(name, value);
    // Created after the setup, so the list holds only what the event itself brings about.
    test::CallRecorder recorder(engine);
    Event e;
    // The two negative markers become mouse events and any other value a key press.
    e.type = c.event == kRight  ? Event::Type::RButtonUp
             : c.event == kLeft ? Event::Type::LButtonUp
                                : Event::Type::KeyDown;
    e.key = c.event;
    engine.HandleEvent(e);
    EXPECT_EQ(recorder.calls, c.calls) << c.what;
  }
}

TEST_F(PlayerControls, ALeftClickBringsBackAWindowThePlayerHid) {
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  engine.pages.SetCurrent(page::kGame);
  engine.SetWaitStatus(1);
  // The hidden window is what makes the difference: in the table above, a left click in the same
  // page and wait status calls nothing.
  engine.msg.windowShown[0] = 0;  // hidden by the player; this engine has no message layer
  test::CallRecorder recorder(engine);
  Event click;
  click.type = Event::Type::LButtonUp;
  engine.HandleEvent(click);
  // Ctrl advances a waiting message as a click does.
  Event ctrl;
  ctrl.type = Event::Type::KeyDown;
  ctrl.key = vk::kControl;
  engine.HandleEvent(ctrl);
  // One entry for the click and one for Ctrl, so a missing or doubled call from either event
  // fails.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ShowWindowByPlayer()", "ShowWindowByPlayer()"}));
}

TEST_F(PlayerControls, ClosingAnsweredNoKeepsRunningAndYesLeavesInOrder) {
  // The orderly end writes the game's data files: into a directory of its own.
  test::TempDir dir("close");
  auto previous = std::filesystem::current_path();
  // A second move, on top of the one made by the fixture. The last line of the test goes back to
  // the fixture's directory, and TearDown from there to the original one.
  std::filesystem::current_path(dir.path());
  CountingPlatform platform;
  platform.CreateMainWindow("sce");
  CEngine engine(platform, EngineOptions{});
  Event close;
  close.type = Event::Type::Close;
  platform.answer = false;
  // After a No, HandleEvent must return normally, and the same engine is used again for the Yes
  // below.
  EXPECT_NO_THROW(engine.HandleEvent(close));
  ASSERT_EQ(platform.captions.size(), 1u);
  EXPECT_EQ(platform.captions[0], "終了");
  platform.answer = true;
  // The engine ends a run by throwing EngineExit out of HandleEvent. It is caught by hand because
  // the exit code is checked too, and 0 stands for an orderly end.
  try {
    engine.HandleEvent(close);
    // Reached only if nothing was thrown. ADD_FAILURE doesn't leave the test, so the directory is
    // still restored below.
    ADD_FAILURE() << "a Yes must end the run";
  } catch (const EngineExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  // The system data has to be on disk by the time the exception arrives, since nothing more is
  // asked of the engine after it.
  EXPECT_TRUE(std::filesystem::exists(dir / "dat_c/system.dat"));
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace sce
