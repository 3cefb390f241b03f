#include "shell/FirstContact.h"

#include <cstdio>

#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "shell/Texts.h"

namespace sce {

bool IsGameDirectory(Platform& platform) {
  FileSystem& files = platform.Files();
  return files.IsFile("./system.sce") || files.IsFile("./dat_c/system.dat");
}

int RefuseStart(Platform& platform, bool showWindow, const std::string& english, const char* japaneseUtf8,
                int exitCode) {
  fprintf(stderr, "sce: %s (%s)\n", english.c_str(), japaneseUtf8);
  fflush(stderr);
  // The box is drawn inside a window of the runtime's own, with its own
  // fonts: a desktop's dialog tools cannot be relied on to render Japanese.
  if (showWindow) platform.CreateMainWindow(Utf8ToSjis(texts::kWindowTitle));
  platform.MessageBox(texts::kErrorCaption, Utf8ToSjis(japaneseUtf8), MessageBoxKind::Error);
  return exitCode;
}

}  // namespace sce
