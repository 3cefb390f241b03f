/*
 * Finds and reads the player's settings file. LoadUserSettings starts from a UserSettings full of
 * defaults and overwrites a field only when its key is present and its value passes the check. A
 * bad value adds a line to errors and leaves the default, so one fault does not cost the other
 * settings. The key bindings are read last, into the same error list.
 */
#include "shell/UserSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "graphics/surface/SurfaceMemory.h"
#include "resource/GameConfig.h"

namespace sce {

namespace {

constexpr int kMaxScale = 8;
constexpr int kMinFrames = 64, kMaxFrames = 8192;
// The error text for text_scale spells out both bounds as literals, so they change together.
constexpr double kMinTextScale = 1.0, kMaxTextScale = 1.5;

}  // namespace

std::string UserSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; a relative one falls through to HOME.
  if (config && *config == '/') return std::string(config) + "/sce/settings.toml";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/sce/settings.toml";
  return {};
}

UserSettings LoadUserSettings(const std::string& path, std::vector<std::string>& errors, bool required) {
  UserSettings s;
  errors.clear();
  // An empty path means there is no file to read and is no fault, even with required set.
  if (path.empty()) return s;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (required) errors.push_back(path + ": cannot be read");
    return s;
  }
  std::stringstream text;
  text << in.rdbuf();
  GameConfig toml;
  // Text that does not parse yields a single error and all defaults.
  if (!toml.Parse(text.str(), path)) {
    errors.push_back(toml.Error());
    return s;
  }
  auto fail = [&](const std::string& why) { errors.push_back(path + ": " + why); };
  // Has() separates a missing key, which is silent, from an unusable value, which is reported.
  if (toml.Has("scale")) {
    auto scale = toml.Int("scale");
    if (scale && *scale >= 0 && *scale <= kMaxScale)
      s.scale = int(*scale);
    else
      fail("'scale' must be a whole number from 0 to " + std::to_string(kMaxScale));
  }
  auto flag = [&](const std::string& key, bool& into) {
    if (!toml.Has(key)) return;
    auto on = toml.Bool(key);
    if (on)
      into = *on;
    else
      fail("'" + key + "' must be true or false");
  };
  flag("fullscreen", s.fullscreen);
  if (toml.Has("audio.device")) {
    auto device = toml.String("audio.device");
    if (device)
      s.audioDevice = *device;
    else
      fail("'audio.device' must be a string");
  }
  if (toml.Has("audio.buffer")) {
    auto frames = toml.Int("audio.buffer");
    // The range is checked before the cast, so the int always fits. A buffer of 32 is below 64: it
    // is reported and audioFrames stays 0.
    if (frames && *frames >= kMinFrames && *frames <= kMaxFrames)
      s.audioFrames = int(*frames);
    else
      fail("'audio.buffer' must be a number of frames from " + std::to_string(kMinFrames) + " to " +
           std::to_string(kMaxFrames));
  }
  flag("accessibility.limit_flashes", s.limitFlashes);
  flag("accessibility.self_voicing", s.selfVoicing);
  if (toml.Has("accessibility.text_scale")) {
    auto scale = toml.Number("accessibility.text_scale");
    if (scale && *scale >= kMinTextScale && *scale <= kMaxTextScale)
      s.textScale = *scale;
    else
      fail("'accessibility.text_scale' must be a number from 1.0 to 1.5");
  }
  if (toml.Has("limits.picture_memory_mb")) {
    auto mib = toml.Int("limits.picture_memory_mb");
    if (mib && *mib >= SurfaceMemory::kMinBudgetMiB && *mib <= SurfaceMemory::kMaxBudgetMiB)
      s.pictureMemoryMiB = int(*mib);
    else
      fail("'limits.picture_memory_mb' must be a number of MiB from " + std::to_string(SurfaceMemory::kMinBudgetMiB) +
           " to " + std::to_string(SurfaceMemory::kMaxBudgetMiB));
  }
  s.keys.Read(toml, path, errors);
  return s;
}

}  // namespace sce
