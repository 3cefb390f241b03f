// Do-nothing definitions of the graphics operations the spine calls, until the
// compositor provides them. Each is removed from here when the real one lands.
#include "shell/Engine.h"

namespace sce {

void CEngine::ScreenCreate() {}
void CEngine::ScreenFrame() {}
void CEngine::ScreenPaint() {}
void CEngine::ScreenReset() {}
void CEngine::TasksReset() {}
bool CEngine::ScreenHasWork() { return false; }
bool CEngine::TasksUpdate() { return false; }
void CEngine::LoadFrameLayer() {}
void CEngine::PlaceBackground() {}
void CEngine::CaptureThumbnail() {}

}  // namespace sce
