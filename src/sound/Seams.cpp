// Do-nothing definitions of the sound operations the spine calls, until the
// sound manager provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::SoundCreate() {}
void CEngine::SoundFrame() {}
void CEngine::SoundStopAll() {}

}  // namespace sce
