// The engine's backlog operations: what printing hands in, and the rows the
// backlog page reads back.
#include "shell/Engine.h"

namespace sce {

void CEngine::AddBacklogText(const char* text, const char* voice) {
  msg.backlog.store.Add(StripBacklogMarkup(text ? text : ""), voice ? voice : "");
}

void CEngine::RemoveNewestBacklogEntry() { msg.backlog.store.RemoveNewest(); }

void CEngine::ClearBacklog() {
  ReportCall("ClearBacklog");
  msg.backlog.store.Clear();
}

bool CEngine::BacklogLine(int row, std::string& textOut, std::string& voiceOut, bool& hasVoiceOut) {
  return msg.backlog.store.Line(row, textOut, voiceOut, hasVoiceOut);
}

}  // namespace sce
