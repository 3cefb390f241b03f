// Do-nothing definitions of the save operations the spine calls, until the
// save system provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::QuickSave() {}
void CEngine::QuickLoad() {}
void CEngine::RewindToSceneStart(int) {}

}  // namespace sce
