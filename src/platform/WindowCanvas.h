#pragma once
// The picture a window shows, kept by the backends: 800 x 600 pixels
// 0x00RRGGBB, rows top-down.
#include <cstdint>

#include "platform/Platform.h"

namespace sce {

// Repaints area of the canvas from the back buffer lying at placement; the
// parts of the area the back buffer does not cover become black.
void PaintCanvas(uint32_t* canvas, const FrameView& back, const Rect& placement, const Rect& area);

}  // namespace sce
