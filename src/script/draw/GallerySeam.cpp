// Do-nothing stand-in for the CG gallery's record of pictures shown, until the
// gallery defines CEngine::MarkSeen (then this file goes).
#include "shell/Engine.h"

namespace sce {

void CEngine::MarkSeen(const char*) {}

}  // namespace sce
