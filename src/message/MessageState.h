#pragma once
// State the message subsystem keeps inside the engine.

namespace sce {

struct MessageState {};

}  // namespace sce
