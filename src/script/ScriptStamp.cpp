// The stamp of the scripts the program index was built from. The index is
// built on the first start and travels in the system data; scripts changed
// after that would send calls and gotos to old byte offsets. The stamp lives
// in a file of its own beside the system data (whose format stays as it is):
// when the scripts differ from it, the index is built again from them while
// every setting and flag of the player stays.
#include "platform/TextCodec.h"
#include "script/ScriptFiles.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr char kStampPath[] = "./dat_c/scripts.stamp";
constexpr char kStampHeader[] = "sce scripts 1\n";
constexpr size_t kMaxStampBytes = size_t(16) << 20;

// An entry of the program index: a name the scripts gave (never a "$"
// variable) whose value is an address "folder/file:offset" in the folder.
bool IsIndexEntry(const CVarEntry& entry, const std::string& folder) {
  std::string_view name = entry.Name();
  const char* value = entry.Value();
  if ((!name.empty() && name[0] == '$') || !value) return false;
  std::string_view address = value;
  if (address.size() <= folder.size() + 1 || address.compare(0, folder.size(), folder) != 0 ||
      address[folder.size()] != '/')
    return false;
  size_t colon = address.rfind(':');
  return colon != std::string_view::npos && colon + 1 < address.size() &&
         address.find_first_not_of("0123456789", colon + 1) == std::string_view::npos;
}

}  // namespace

std::string CEngine::CurrentScriptStamp() {
  const char* folder = GetSysString("$sys_scriptfolder");
  return folder ? kStampHeader + ScriptsStamp(platform.Files(), folder) : std::string();
}

void CEngine::WriteScriptStamp(const std::string& stamp) {
  if (stamp.empty()) return;
  platform.Files().CreateDirectories("./dat_c");
  if (!platform.Files().WriteAll(kStampPath, stamp.data(), stamp.size()))
    platform.Diag().Note(std::string("cannot write ") + kStampPath);
}

void CEngine::RefreshProgramIndex() {
  const std::string stamp = CurrentScriptStamp();
  if (stamp.empty()) return;
  auto saved = platform.Files().ReadAll(kStampPath, kMaxStampBytes);
  if (saved && std::string(saved->begin(), saved->end()) == stamp) return;

  const std::string folder = GetSysString("$sys_scriptfolder");
  // In one pass: one removal at a time would move the rest of a long index each time.
  const int removed = script.systemVars.RemoveIf([&](const CVarEntry& e) { return IsIndexEntry(e, folder); });
  int added = -script.systemVars.Count();
  // A quit while the index is incomplete writes no system data (the old stamp
  // stays, so the next start builds it again).
  shell.buildingIndex = true;
  for (const std::string& path : ScriptFiles(platform.Files(), folder)) {
    LoadScript(path);
    ResetNesting();
    IndexLabels(path);
    IndexFunctions(path);
    // A script new since the first start gets its read table as it would have
    // then; the flags of the others are the player's and stay.
    if (script.readTable.entries.empty()) {
      script.readTable.Build(script.text);
      script.readTable.Save(platform.Files(), path);
    }
    FreeScriptText();
  }
  shell.buildingIndex = false;
  added += script.systemVars.Count();
  platform.Diag().Note(std::string(saved ? "the scripts changed since " : "no stamp of the scripts (") + kStampPath +
                       (saved ? "" : ")") + ": the index of functions and labels was built again (" +
                       std::to_string(removed) + " entries before, " + std::to_string(added) + " now)");
  // The initial globals come from the scripts too: built again at their next read.
  platform.Files().Remove("./dat/game.dat");
  // The system data first: a stamp must never vouch for an index not yet written.
  WriteSystemData("./dat_c/system.dat");
  WriteScriptStamp(stamp);
}

}  // namespace sce
