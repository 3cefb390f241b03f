#pragma once
// State the graphics subsystem keeps inside the engine.

namespace sce {

struct GraphicsState {};

}  // namespace sce
