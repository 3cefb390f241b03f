// Do-nothing definitions of the message-window operations the spine calls,
// until the message window provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::SetupMessageWindow() {}
void CEngine::SetSkip(int) {}
void CEngine::SetAuto(int) {}
int CEngine::AutoMode() { return 0; }
void CEngine::ToggleWindowByPlayer() {}
void CEngine::ShowWindowByPlayer() {}
bool CEngine::WindowHiddenByPlayer() { return false; }
void CEngine::ClearBacklog() {}
void CEngine::BacklogScroll(int) {}

}  // namespace sce
