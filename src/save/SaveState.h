#pragma once
// State the save subsystem keeps inside the engine.

namespace sce {

struct SaveState {};

}  // namespace sce
