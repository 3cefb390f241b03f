// Do-nothing definitions of the widget operations the spine calls, until the
// input list provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::InputReset() {}
void CEngine::InputMouseMove(int, int) {}
void CEngine::InputClick(int, int) {}
bool CEngine::InputKey(int) { return false; }
int CEngine::InputPointerX() { return -1; }
int CEngine::InputPointerY() { return -1; }
void CEngine::InputResetClick() {}
bool CEngine::InputUpdate() { return false; }

}  // namespace sce
