#pragma once
// The player's own settings for every game, in $XDG_CONFIG_HOME/sce/settings.toml
// (~/.config/sce/settings.toml without it). The command line wins over them;
// the game's own settings stay in its system data.
//   scale = 2              # as --scale
//   fullscreen = true      # as --fullscreen
//   [audio]
//   device = "name"        # an SDL output device name; the default device without it
//   buffer = 1024          # frames per device buffer
#include <optional>
#include <string>

namespace sce {

struct UserSettings {
  std::optional<int> scale;
  bool fullscreen = false;
  std::string audioDevice;
  int audioFrames = 0;  // 0: the runtime's own choice
};

// Where the settings live; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string UserSettingsPath();

// A missing file gives the defaults. A malformed file or a bad value gives
// the defaults for what is wrong, with the reason in error (the rest is kept).
UserSettings LoadUserSettings(const std::string& path, std::string& error);

}  // namespace sce
