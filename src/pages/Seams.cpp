// Do-nothing definitions of the page operations the spine calls, until the
// page framework provides them.
#include "shell/Engine.h"

namespace sce {

void CEngine::SetPage(int number, bool push) { ReportCall("SetPage", {number, push}); }
void CEngine::ReturnPage() { ReportCall("ReturnPage"); }

}  // namespace sce
