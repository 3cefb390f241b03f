/*
 * Picks the window title in UTF-8, from the game's settings or the built-in default, and converts
 * it to Shift-JIS only on return.
 */
#include "shell/GameTitle.h"

#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "resource/GameConfig.h"
#include "shell/Texts.h"

namespace sce {

std::string GameTitleSjis(Platform& platform) {
  std::string title = texts::kWindowTitle;
  GameConfig config;
  if (platform.Files().Exists("sce.toml") && config.Load(platform.Files(), "sce.toml") && config.Has("title")) {
    auto text = config.String("title");
    // An empty title keeps the default.
    if (text && !text->empty()) title = *text;
    if (!text) platform.Diag().Note(config.Error());
  }
  return Utf8ToSjis(title);
}

}  // namespace sce
