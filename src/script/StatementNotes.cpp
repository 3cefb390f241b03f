// Diagnostics that say where in the scripts a fault stands, for an author
// reading --log or --verbose output next to the script.
#include "platform/TextCodec.h"
#include "resource/PathUtil.h"
#include "resource/ResourceFile.h"
#include "shell/Engine.h"

namespace sce {

std::string CEngine::PlaceInScript(int offset) {
  ScriptState& s = script;
  if (s.text.empty()) return SjisToUtf8(s.scriptName.empty() ? "(no script)" : s.scriptName);
  TextPlace at = s.lines.Place(s.text, size_t(std::max(offset, 0)));
  return SjisToUtf8(s.scriptName) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

std::string CEngine::StatementPlace() {
  if (script.queuedLines > 0) return "the line \"" + SjisToUtf8(script.statement) + "\" run by the game";
  return PlaceInScript(script.statementStart);
}

void CEngine::NoteAtStatement(const std::string& whatUtf8, int offset) {
  // Outside a statement (the runtime's own pictures) there is no place to give.
  if (offset < 0 && script.executing == 0) {
    platform.Diag().Note(whatUtf8);
    return;
  }
  const bool queued = offset < 0 && script.queuedLines > 0;
  std::string key = queued ? script.statement : script.scriptName + ":" + std::to_string(offset < 0 ? script.statementStart : offset);
  if (!script.placesNoted.insert(key + "\n" + whatUtf8).second) return;
  platform.Diag().Note(whatUtf8 + " at " + (offset < 0 ? StatementPlace() : PlaceInScript(offset)));
}

bool CEngine::NoteIfMissing(const std::string& pathSjis, bool looseOnly) {
  if (pathSjis.empty()) return false;
  if (looseOnly ? FileExists(platform.Files(), pathSjis) : LocateResource(platform.Files(), pathSjis).has_value())
    return false;
  NoteAtStatement("missing file \"" + SjisToUtf8(pathSjis) + "\"");
  return true;
}

}  // namespace sce
