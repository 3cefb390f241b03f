// Do-nothing definitions of the save operations the spine calls, until the
// save system provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::QuickSave() { ReportCall("QuickSave"); }
void CEngine::QuickLoad() { ReportCall("QuickLoad"); }
void CEngine::RewindToSceneStart(int mode) { ReportCall("RewindToSceneStart", {mode}); }

}  // namespace sce
