#pragma once
// Building a combine for a draw mode: the class of the mode, its layers and
// its timers (id 1, not started, so they report their start value).
#include <memory>

#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombine.h"

namespace sce {

// params: null or two integers (start, end of timer 0; for the moves the
// target x and y). reverse runs the timers from end to start. Null for the
// modes that have no class, and for a move without parameters.
std::unique_ptr<CLayerCombine> CreateCombine(Platform& platform, CLayer* destination, CLayer* source, const int* params,
                                             int duration, int mode, bool reverse);

}  // namespace sce
