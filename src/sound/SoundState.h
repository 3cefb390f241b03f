#pragma once
// State the sound subsystem keeps inside the engine.

namespace sce {

struct SoundState {};

}  // namespace sce
