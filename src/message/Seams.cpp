// Do-nothing definitions of the message-window operations the spine calls,
// until the message window provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::AddBacklogText(const char*, const char*) {}
void CEngine::RemoveNewestBacklogEntry() {}
void CEngine::ClearBacklog() {}
void CEngine::BacklogScroll(int) {}

}  // namespace sce
