#pragma once
// State the script subsystem keeps inside the engine.

namespace sce {

struct ScriptState {};

}  // namespace sce
