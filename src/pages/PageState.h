#pragma once
// State the pages subsystem keeps inside the engine.

namespace sce {

struct PageState {};

}  // namespace sce
