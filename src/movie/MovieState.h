#pragma once
// State the movie subsystem keeps inside the engine.

namespace sce {

struct MovieState {};

}  // namespace sce
