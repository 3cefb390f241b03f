// The player's [keys] and [gamepad] tables: what each binding gives, and a
// bad value named in one line with its action left at the default.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "resource/GameConfig.h"
#include "shell/KeyBindings.h"

namespace sce {
namespace {

// Plain key codes for ForKey, which takes them beside character literals such as 'M' and the vk
// constants.
constexpr int kPrintScreen = 44, kMinus = 189, kF9 = 120;

// What one settings text leads to: the bindings as they stand after reading, and the lines
// reported on the way. Both are kept because a bad value must be reported and still leave a usable
// binding.
struct Read {
  KeyBindings keys;
  std::vector<std::string> errors;
};

// Starts from default bindings and lays the settings over them, so an action the text doesn't
// mention keeps its default. The parse is checked with EXPECT_TRUE because the ASSERT macros
// return without a value and can't be used in a function that returns one.
Read ReadSettings(const std::string& text) {
  Read r;
  GameConfig toml;
  EXPECT_TRUE(toml.Parse(text, "settings.toml")) << toml.Error();
  r.keys.Read(toml, "settings.toml", r.errors);
  return r;
}

TEST(KeyBindings, DefaultsGiveThePlayersKeysAndTheGamepadLayout) {
  KeyBindings keys;
  EXPECT_EQ(keys.ForKey('M'), PlayerAction::kMute);
  EXPECT_EQ(keys.ForKey(kMinus), PlayerAction::kVolumeDown);
  EXPECT_EQ(keys.ForKey(187), PlayerAction::kVolumeUp);
  EXPECT_EQ(keys.ForKey(kPrintScreen), PlayerAction::kScreenshot);
  // The game's own keys are the game's: no binding stands between them and it.
  EXPECT_EQ(keys.ForKey(vk::kF12), PlayerAction::kNone);
  // L gives no player action here although quick load's game key is L: ForKey knows only the
  // bindings, and L reaches the game unbound.
  EXPECT_EQ(keys.ForKey('L'), PlayerAction::kNone);
  EXPECT_EQ(keys.ForButton(pad::kA), PlayerAction::kClick);
  EXPECT_EQ(keys.ForButton(pad::kB), PlayerAction::kRightClick);
  EXPECT_EQ(keys.ForButton(pad::kDpadLeft), PlayerAction::kLeft);
  EXPECT_EQ(keys.ForButton(pad::kLeftShoulder), PlayerAction::kBacklog);
  EXPECT_EQ(keys.ForButton(pad::kRightShoulder), PlayerAction::kSkip);
  // GameKey goes the other way, from an action to the key the game itself uses for it. An action
  // the game has no key for, such as the screenshot, gives 0.
  EXPECT_EQ(KeyBindings::GameKey(PlayerAction::kClick), vk::kReturn);
  EXPECT_EQ(KeyBindings::GameKey(PlayerAction::kBacklog), vk::kPrior);
  EXPECT_EQ(KeyBindings::GameKey(PlayerAction::kSkip), vk::kF1 + 2);
  EXPECT_EQ(KeyBindings::GameKey(PlayerAction::kQuickLoad), 'L');
  EXPECT_EQ(KeyBindings::GameKey(PlayerAction::kScreenshot), 0);
}

struct Case {
  const char* settings;
  int key;                // a key, or -1 - button for a gamepad button
  PlayerAction expected;  // what it does afterwards
  const char* error;      // a part of the one error line, or "" for none
};

TEST(KeyBindings, SettingsBindKeysAndButtons) {
  // Some settings appear in two rows to show both sides of a binding: screenshot on F9 must work
  // on F9 and also free Print Screen. In the clash of mute and screenshot over F9, mute keeps F9
  // and screenshot falls back to Print Screen, with a single error line.
  const Case cases[] = {
      {"[keys]\nscreenshot = \"F9\"\n", kF9, PlayerAction::kScreenshot, ""},
      {"[keys]\nscreenshot = \"F9\"\n", kPrintScreen, PlayerAction::kNone, ""},  // replaced, not added
      {"[keys]\nvolume_up = [\"PLUS\", \"KP_PLUS\", \"u\"]\n", 'U', PlayerAction::kVolumeUp, ""},
      {"[keys]\nquick_load = \"Q\"\n", 'Q', PlayerAction::kQuickLoad, ""},
      {"[keys]\nscreenshot = \"F12\"\n", vk::kF12, PlayerAction::kScreenshot, ""},  // the player's choice
      {"[keys]\nscreenshot = \"\"\n", kPrintScreen, PlayerAction::kNone, ""},
      {"[keys]\nmute = []\n", 'M', PlayerAction::kNone, ""},
      // a key taken by another action's binding takes it from that action's defaults
      {"[keys]\nscreenshot = \"M\"\n", 'M', PlayerAction::kScreenshot, ""},
      {"[keys]\nmute = \"NOPE\"\n", 'M', PlayerAction::kMute, "'keys.mute' names no key this runtime knows: 'NOPE'"},
      {"[keys]\nmute = \"CTRL\"\n", 'M', PlayerAction::kMute, "'keys.mute'"},
      {"[keys]\nmute = 5\n", 'M', PlayerAction::kMute, "'keys.mute' must be a key name or a list"},
      {"[keys]\nfly = \"X\"\n", 'X', PlayerAction::kNone, "'keys.fly' is not an action"},
      {"[keys]\nmute = \"F9\"\nscreenshot = \"F9\"\n", kF9, PlayerAction::kMute,
       "'keys.screenshot' gives F9, which 'mute' has already"},
      {"[keys]\nmute = \"F9\"\nscreenshot = \"F9\"\n", kPrintScreen, PlayerAction::kScreenshot,
       "'keys.screenshot'"},
      {"keys = 3\n", 'M', PlayerAction::kMute, "'keys' must be a table"},
      {"[gamepad]\na = \"screenshot\"\n", -1 - pad::kA, PlayerAction::kScreenshot, ""},
      {"[gamepad]\nb = \"none\"\n", -1 - pad::kB, PlayerAction::kNone, ""},
      {"[gamepad]\ny = \"quick_save\"\n", -1 - pad::kY, PlayerAction::kQuickSave, ""},
      {"[gamepad]\nz = \"click\"\n", -1 - pad::kA, PlayerAction::kClick, "'gamepad.z' is not a gamepad button"},
      {"[gamepad]\nx = \"fly\"\n", -1 - pad::kX, PlayerAction::kNone, "'gamepad.x' must name an action"},
  };
  for (const Case& c : cases) {
    Read r = ReadSettings(c.settings);
    // The same formula encodes and decodes a button: button 3 is stored as -4, and -1 - (-4) gives
    // 3 again. Button 0 becomes -1, so it can't be mistaken for a key.
    PlayerAction got = c.key >= 0 ? r.keys.ForKey(c.key) : r.keys.ForButton(-1 - c.key);
    // Compared by name so that a failure shows the actions in words.
    EXPECT_EQ(KeyBindings::Name(got), KeyBindings::Name(c.expected)) << c.settings;
    if (*c.error) {
      // Must be an ASSERT, since the next lines read errors[0]. A failure here ends the test and
      // leaves the later rows unchecked.
      ASSERT_EQ(r.errors.size(), 1u) << c.settings;
      EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
      // rfind with position 0 matches only at the start, so the line must begin with the file
      // name.
      EXPECT_EQ(r.errors[0].rfind("settings.toml: ", 0), 0u) << r.errors[0];
    } else {
      EXPECT_TRUE(r.errors.empty()) << c.settings << ": " << (r.errors.empty() ? "" : r.errors[0]);
    }
  }
}

TEST(KeyBindings, EachBadValueHasItsOwnLineAndTheRestIsKept) {
  // Three bad values across two tables (NOPE, fly and z) stand around one good one. The F9 binding
  // comes after the first bad line and must still take effect.
  Read r = ReadSettings("[keys]\nmute = \"NOPE\"\nscreenshot = \"F9\"\nfly = \"X\"\n[gamepad]\nz = \"click\"\n");
  EXPECT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(r.keys.ForKey(kF9), PlayerAction::kScreenshot);
  EXPECT_EQ(r.keys.ForKey('M'), PlayerAction::kMute);
}

}  // namespace
}  // namespace sce
