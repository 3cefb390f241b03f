#pragma once
// The picture a window shows, kept by the backends: 800 x 600 pixels
// 0xXXRRGGBB, rows top-down; the top byte is the back buffer's alpha, which
// means nothing on screen (black areas have 0 there).
#include <cstdint>

#include "platform/Platform.h"

namespace sce {

// Repaints area of the canvas from the back buffer lying at placement; the
// parts of the area the back buffer does not cover become black.
void PaintCanvas(uint32_t* canvas, const FrameView& back, const Rect& placement, const Rect& area);

}  // namespace sce
