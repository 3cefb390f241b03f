// Do-nothing definitions of the graphics operations the spine calls, until the
// subsystem that provides them lands. Each is removed from here when the real
// one does.
#include "shell/Engine.h"

namespace sce {

void CEngine::CaptureThumbnail() {}

}  // namespace sce
