#pragma once
// The player's key and gamepad bindings, read from the [keys] and [gamepad]
// tables of the player's settings.
//
// Two kinds of action:
// - the player's own (mute, volume, screenshot, right click, self-voicing): the keys named
//   in the settings replace the defaults;
// - the game's own keys (quick save, backlog, skip, ...): a key named for one
//   works as that game key, which keeps working too. The game and its input
//   widgets see the game's key, exactly as if the player had pressed it, so
//   what the game reads never changes meaning.
// Modifier keys (Ctrl, Shift, Alt) are not bound: Ctrl is read as held by the
// game itself.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace sce {

class GameConfig;

enum class PlayerAction {
  kNone,
  // the player's own
  kMute,
  kVolumeDown,
  kVolumeUp,
  kScreenshot,
  kRightClick,
  kSelfVoicing,
  // the game's own keys
  kClick,
  kUp,
  kDown,
  kLeft,
  kRight,
  kBacklog,
  kNextPage,
  kSkip,
  kAuto,
  kHideWindow,
  kSystemMenu,
  kSavePage,
  kLoadPage,
  kQuickSave,
  kQuickLoad,
  kFullscreen,
};

class KeyBindings {
 public:
  KeyBindings();  // the defaults

  PlayerAction ForKey(int virtualKey) const;
  PlayerAction ForButton(int button) const;

  // Reads [keys] (action = "KEY" or ["KEY", ...]; "" or [] for none) and [gamepad]
  // (button = "action"). Each bad value adds one line to errors and leaves
  // its action (or button) at the default.
  void Read(GameConfig& settings, const std::string& source, std::vector<std::string>& errors);

  // The game's own key an action stands for; 0 for the player's own actions.
  static int GameKey(PlayerAction action);
  static std::string_view Name(PlayerAction action);

 private:
  std::array<PlayerAction, 256> keys_{};
  std::array<PlayerAction, pad::kCount> buttons_{};
};

}  // namespace sce
