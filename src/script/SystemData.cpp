// The system data file: the 8-byte tag "ARGS    " and the block of the system
// variable table (settings, unlock flags, play time and the program index).
#include <cstring>

#include "platform/TextCodec.h"
#include "script/ScriptMessages.h"
#include "shell/Engine.h"

namespace sce {

namespace {
constexpr char kSystemTag[] = "ARGS    ";
constexpr size_t kTagSize = 8;
// The system table with the program index of every script; far below this.
constexpr size_t kMaxSystemDataBytes = size_t(64) << 20;

bool TagMatches(const std::vector<uint8_t>& file) {
  if (file.size() < kTagSize) return false;
  for (size_t i = 0; i < kTagSize; ++i) {
    char a = char(file[i]), b = kSystemTag[i];
    if (a >= 'a' && a <= 'z') a = char(a - 32);
    if (a != b) return false;
  }
  return true;
}
}  // namespace

bool CEngine::ReadSystemData(const std::string& path) {
  bool tooLarge = false;
  auto file = platform.Files().ReadAll(path, kMaxSystemDataBytes, &tooLarge);
  if (tooLarge)
    platform.Diag().Note("system data " + path + " is larger than " + std::to_string(kMaxSystemDataBytes >> 20) +
                         " MiB: not read");
  if (!file) return false;
  if (!TagMatches(*file)) {
    platform.Diag().Note("system data " + path + " has a wrong tag: not read");
    return false;
  }
  CVarList read;
  size_t pos = kTagSize;
  if (!read.Read(*file, pos)) {
    platform.Diag().Note("system data " + path + " is damaged: not read");
    return false;
  }
  script.systemVars = std::move(read);
  return true;
}

void CEngine::WriteSystemData(const std::string& path) {
  std::vector<uint8_t> image(kSystemTag, kSystemTag + kTagSize);
  int empty = 0;
  script.systemVars.Write(image, &empty);
  for (int i = 0; i < empty; ++i)
    platform.MessageBox(script_texts::kErrorCaption, Utf8ToSjis(script_texts::kEmptyVariable), MessageBoxKind::Error);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) platform.Files().CreateDirectories(path.substr(0, slash));
  if (!platform.Files().WriteAll(path, image)) TellSaveFailed(path);
}

void CEngine::TellSaveFailed(const std::string& path) {
  platform.Diag().Note("cannot write " + SjisToUtf8(path));
  // Once per run: the data is written again at every game's end.
  if (script.saveFailureTold) return;
  script.saveFailureTold = true;
  platform.MessageBox(script_texts::kErrorCaption, Utf8ToSjis(script_texts::kCannotSaveData) + "\n" + path,
                      MessageBoxKind::Error);
}

}  // namespace sce
