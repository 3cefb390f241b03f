#pragma once
// Where the 800 x 600 picture lies inside a window of any size: scaled to fit
// with its aspect kept, centred, black bars around it. Pure arithmetic, shared
// by drawing and by mouse mapping so that both always agree.
#include "common/Rect.h"

namespace sce {

struct Letterbox {
  Rect dest;           // the picture's rectangle in the window's output pixels
  bool smooth = true;  // linear filtering (a fractional scale); nearest for whole multiples
};

// integerScale 0: fit the window, any factor, smooth. integerScale N > 0: the
// largest whole factor that fits (pixel-exact), or a smooth fit when even 1x
// does not fit.
Letterbox ComputeLetterbox(int outputWidth, int outputHeight, int integerScale);

// A point in window output pixels to picture coordinates. False when it lies
// in a bar (outside the picture); x and y are then clamped to its edge.
bool WindowToPicture(const Letterbox& box, int wx, int wy, int& px, int& py);

// A rectangle of the picture in window output pixels (the pixels it covers
// there, rounded outwards).
Rect PictureToWindow(const Letterbox& box, const Rect& picture);

}  // namespace sce
