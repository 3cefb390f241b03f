#pragma once
// The player's own settings for every game, in $XDG_CONFIG_HOME/sce/settings.toml
// (~/.config/sce/settings.toml without it). The command line wins over them;
// the game's own settings stay in its system data.
//   scale = 2              # as --scale
//   fullscreen = true      # as --fullscreen
//   [audio]
//   device = "name"        # an SDL output device name; the default device without it
//   buffer = 1024          # frames per device buffer
//   [keys]                 # action = "KEY" or ["KEY", ...] (shell/KeyBindings.h)
//   [gamepad]              # button = "action"
//   [accessibility]
//   limit_flashes = true   # Flash as a soft fade, Shake with a small amplitude
//   text_scale = 1.25      # the message text's size, 1.0 to 1.5
//   self_voicing = true    # speak texts without a voice (the self_voicing key, V, turns it on and off)
//   [limits]
//   picture_memory_mb = 1024  # memory for pictures; a picture past it is not loaded
#include <optional>
#include <string>
#include <vector>

#include "shell/KeyBindings.h"

namespace sce {

struct UserSettings {
  std::optional<int> scale;
  bool fullscreen = false;
  std::string audioDevice;
  int audioFrames = 0;  // 0: the runtime's own choice
  KeyBindings keys;
  bool limitFlashes = false;
  double textScale = 1.0;
  int pictureMemoryMiB = 0;  // 0: the runtime's default
  bool selfVoicing = false;
};

// Where the settings live; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string UserSettingsPath();

// A missing file gives the defaults. A malformed file or a bad value gives
// the defaults for what is wrong, with one line per fault in errors (the
// rest is kept). required: a missing file is a fault too (a file the player
// named on the command line).
UserSettings LoadUserSettings(const std::string& path, std::vector<std::string>& errors, bool required = false);

}  // namespace sce
