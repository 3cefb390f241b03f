/*
 * Fits a picture of fixed size into an output of any size and converts coordinates between the
 * two. ComputeLetterbox yields the destination rectangle; WindowToPicture and PictureToWindow take
 * that box and map through it in opposite directions. No state is kept, so the caller must pass
 * the box that matches the current output size.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace sce {

Letterbox ComputeLetterbox(int outputWidth, int outputHeight, int integerScale) {
  Letterbox box;
  if (outputWidth <= 0 || outputHeight <= 0) return box;
  int w = 0, h = 0;
  if (integerScale > 0) {
    // The tighter side decides: 1920 x 1080 gives min(2, 1) = 1, so the picture stays 800 x 600,
    // at left 560 and top 240.
    int k = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
    if (k >= 1) {
      w = kScreenWidth * k;
      h = kScreenHeight * k;
      box.smooth = false;
    }
  }
  if (w == 0) {
    // Fit: the side that limits decides; the other is rounded to keep 4:3.
    if (int64_t(outputWidth) * kScreenHeight <= int64_t(outputHeight) * kScreenWidth) {
      w = outputWidth;
      // Adding half the divisor rounds to nearest: a width of 1366 gives 1024.5, stored as 1025.
      h = int((int64_t(outputWidth) * kScreenHeight + kScreenWidth / 2) / kScreenWidth);
    } else {
      h = outputHeight;
      w = int((int64_t(outputHeight) * kScreenWidth + kScreenHeight / 2) / kScreenHeight);
    }
    w = std::clamp(w, 1, outputWidth);
    h = std::clamp(h, 1, outputHeight);
    box.smooth = !(w == kScreenWidth && h == kScreenHeight);
  }
  int left = (outputWidth - w) / 2, top = (outputHeight - h) / 2;
  box.dest = {left, top, left + w, top + h};
  return box;
}

Rect PictureToWindow(const Letterbox& box, const Rect& picture) {
  const Rect& d = box.dest;
  auto floorMap = [](int v, int origin, int extent, int size) {
    return origin + int(int64_t(v) * extent / size);
  };
  // Right and bottom are exclusive edges, so they round up: at an extent of 1000 for 800, columns
  // 1 to 2 become 1 to 3.
  auto ceilMap = [](int v, int origin, int extent, int size) {
    return origin + int((int64_t(v) * extent + size - 1) / size);
  };
  return {floorMap(picture.left, d.left, d.Width(), kScreenWidth), floorMap(picture.top, d.top, d.Height(), kScreenHeight),
          ceilMap(picture.right, d.left, d.Width(), kScreenWidth),
          ceilMap(picture.bottom, d.top, d.Height(), kScreenHeight)};
}

bool WindowToPicture(const Letterbox& box, int wx, int wy, int& px, int& py) {
  const Rect& d = box.dest;
  if (d.IsEmpty()) {
    px = py = 0;
    return false;
  }
  bool inside = d.Contains(wx, wy);
  // Floor division, so that the pixel under the pointer is the one it shows.
  auto map = [](int v, int origin, int extent, int size) {
    int64_t rel = int64_t(v - origin) * size;
    // C++ division truncates towards zero, so negative offsets need their own branch to round down
    // before the clamp.
    int64_t q = rel >= 0 ? rel / extent : -((-rel + extent - 1) / extent);
    return int(std::clamp<int64_t>(q, 0, size - 1));
  };
  px = map(wx, d.left, d.Width(), kScreenWidth);
  py = map(wy, d.top, d.Height(), kScreenHeight);
  return inside;
}

}  // namespace sce
