// Writing and reading save files through the engine: the position variables,
// the thumbnail taken from the screen, the slot labels' information.
#include <optional>

#include "graphics/surface/Bmp.h"
#include "platform/TextCodec.h"
#include "save/SaveFormat.h"
#include "save/SaveTexts.h"
#include "shell/Dialogs.h"
#include "shell/Engine.h"

namespace sce {

void CEngine::RecordPosition() {
  SetScopeVar(0, "$save_script", script.scriptName + ":" + std::to_string(script.statementStart));
  SetScopeVar(0, "$save_nest", std::to_string(script.depth));
  SetScopeVar(0, "$save_time", FormatLocalTime(platform, SaveTimeStyle()));
}

bool CEngine::WriteSaveFile(const std::string& path, const CBmp* thumbnail) {
  RecordPosition();
  std::unique_ptr<CBmp> black;
  if (!thumbnail || !thumbnail->Bits()) {
    black = std::make_unique<CBmp>();
    black->Create(kThumbWidth, kThumbHeight);
    thumbnail = black.get();
  }
  std::vector<uint8_t> image = BuildSaveFile(*thumbnail, script.scopes, save.snapshot);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) platform.Files().CreateDirectories(path.substr(0, slash));
  if (platform.Files().WriteAll(path, image)) return true;
  // The old file stays as it was; the player must know this save did not happen.
  platform.Diag().Note("cannot write " + path);
  platform.MessageBox(save_texts::kErrorCaption, Utf8ToSjis(save_texts::kSaveFailed), MessageBoxKind::Error);
  return false;
}

int CEngine::ReadSaveFile(const std::string& path) {
  auto file = platform.Files().ReadAll(path);
  if (!file) return 0;
  auto contents = std::make_unique<SaveContents>();
  switch (ParseSaveFile(*file, *contents)) {
    case SaveReadResult::NotASave:
      platform.Diag().Note("save " + path + " is not a save file: not loaded");
      return 0;
    case SaveReadResult::Damaged:
      platform.Diag().Note("save " + path + " is damaged: not loaded");
      return 0;
    case SaveReadResult::Ok:
      break;
  }
  // The game goes on at the saved script position; a save naming a script
  // that is not there would end the run, so it is not loaded.
  if (const char* at = contents->scopes[0].GetString("$save_script")) {
    std::string_view address(at);
    size_t colon = address.find(':');
    if (colon != std::string_view::npos && colon > 0 && !platform.Files().IsFile(address.substr(0, colon))) {
      platform.Diag().Note("save " + path + " names a script that is missing: not loaded");
      return 0;
    }
  }
  // One box however many tags are wrong: a damaged file must not bury the player in boxes.
  if (contents->badTags > 0)
    platform.MessageBox(save_texts::kDebugCaption, Utf8ToSjis(save_texts::kReadFailed), MessageBoxKind::Information);
  if (contents->snapshotCut) platform.Diag().Note("save " + path + ": damaged scene-start copy dropped");
  script.scopes = std::move(contents->scopes);
  save.snapshot = std::move(contents->snapshot);
  return 1;
}

namespace {

// The header of a save open for reading: the picture's size, checked against the file.
std::optional<uint32_t> ReadSaveHeader(FileReader& reader) {
  uint8_t head[kSaveTagSize + 4];
  if (reader.Read(head, sizeof head) != sizeof head) return std::nullopt;
  auto n = ThumbnailSize(std::span<const uint8_t>(head, sizeof head));
  if (!n || sizeof head + uint64_t(*n) > uint64_t(reader.Size())) return std::nullopt;
  return n;
}

}  // namespace

bool CEngine::ReadSaveInfo(const std::string& path, std::string& gametime, std::string& time, std::string& scene,
                           int& simapan) {
  // Only the first block is needed: the thumbnail is skipped, not read.
  FileReader reader;
  if (!reader.Open(platform.Files(), path)) return false;
  auto n = ReadSaveHeader(reader);
  if (!n) return false;
  const int64_t start = int64_t(kSaveTagSize + 4) + *n;
  std::vector<uint8_t> rest(size_t(reader.Size() - start));
  if (!reader.Seek(start) || reader.Read(rest.data(), rest.size()) != rest.size()) return false;
  auto info = ParseSaveInfoBlocks(rest);
  if (!info) return false;
  gametime = info->gametime;
  time = info->time;
  scene = info->scene;
  simapan = info->simapan;
  return true;
}

std::unique_ptr<CBmp> CEngine::ReadThumbnail(const std::string& path) {
  FileReader reader;
  if (!reader.Open(platform.Files(), path)) return nullptr;
  auto n = ReadSaveHeader(reader);
  if (!n) return nullptr;
  std::vector<uint8_t> picture(*n);
  if (reader.Read(picture.data(), picture.size()) != picture.size()) return nullptr;
  return ParseThumbnailPicture(picture);
}

}  // namespace sce
