#include "platform/WindowCanvas.h"

#include <algorithm>
#include <cstring>

namespace sce {

void PaintCanvas(uint32_t* canvas, const FrameView& back, const Rect& placement, const Rect& invalid) {
  Rect area = invalid.Intersect(kScreenRect);
  if (area.IsEmpty()) return;
  // The part of each row the back buffer covers.
  int coverLeft = std::max(area.left, placement.left);
  int coverRight = std::min({area.right, placement.right, placement.left + back.width});
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = canvas + size_t(y) * kScreenWidth;
    int sy = y - placement.top;
    bool rowCovered = back.bits && sy >= 0 && sy < back.height && y < placement.bottom && coverLeft < coverRight;
    if (!rowCovered) {
      std::fill(row + area.left, row + area.right, 0u);
      continue;
    }
    std::fill(row + area.left, row + coverLeft, 0u);
    std::fill(row + coverRight, row + area.right, 0u);
    // The back buffer's rows are stored bottom-up; bytes B, G, R, A read
    // little-endian are 0xAARRGGBB. The alpha byte comes along: clearing it
    // would cost a second pass over every pixel, and neither the window nor a
    // screenshot reads it.
    const uint8_t* src = back.bits + (size_t(back.height - 1 - sy) * back.width + (coverLeft - placement.left)) * 4;
    std::memcpy(row + coverLeft, src, size_t(coverRight - coverLeft) * 4);
  }
}

}  // namespace sce
