// Do-nothing definitions of the page operations the spine calls, until the
// page framework provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::SetPage(int, bool) {}
void CEngine::ReturnPage() {}

}  // namespace sce
