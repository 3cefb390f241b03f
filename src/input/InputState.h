#pragma once
// State the input subsystem keeps inside the engine.

namespace sce {

struct InputState {};

}  // namespace sce
