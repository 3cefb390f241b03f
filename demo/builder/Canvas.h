#pragma once
// Painting on the engine's surfaces for the sample game's pictures: colour
// ramps, shapes given as coverage functions (anti-aliased by supersampling)
// and text drawn with the engine's own fonts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/surface/Bmp.h"

namespace sce {
class FontService;
}

namespace sce::demo {

// 0xRRGGBB colours, alpha separate.
struct Rgb {
  double r = 0, g = 0, b = 0;
  static Rgb Of(uint32_t rgb) { return {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)}; }
  Rgb Lerp(const Rgb& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
};

// A ramp of colour stops at positions 0..1 (ascending).
struct Ramp {
  std::vector<std::pair<double, uint32_t>> stops;
  Rgb At(double t) const;
};

// Straight ARGB pixel from a colour and alpha 0..255.
uint32_t Pixel(const Rgb& c, double alpha = 255);

// Inside test of a shape in picture coordinates (pixel centres at +0.5).
using Shape = std::function<bool(double x, double y)>;

// Fills every pixel with ramp(y / (height - 1)), opaque.
void VerticalGradient(CBmp& bmp, const Ramp& ramp);
// Covers the shape with colour (a function of y for shading) blended over
// what is there, coverage measured on a 4 x 4 grid per pixel. On an empty
// (transparent) surface this builds the alpha channel of a silhouette.
void FillShape(CBmp& bmp, const Shape& shape, const std::function<Rgb(double y)>& colour, double opacity = 1.0);
// The same, looking only inside area (a shape known to lie there).
void FillShapeIn(CBmp& bmp, const Rect& area, const Shape& shape, const std::function<Rgb(double y)>& colour,
                 double opacity = 1.0);
// The square around a circle, for FillShapeIn.
Rect CircleArea(double cx, double cy, double r);

// Draws UTF-8 text with its top-left at (x, y) in colour, over what is there.
// Returns the width drawn, or -1 when no font could be made.
int DrawText(CBmp& bmp, FontService& fonts, const std::string& faceUtf8, int height, const std::string& textUtf8, int x,
             int y, uint32_t rgb, double opacity = 1.0);
// Width of the text in that font (0 when no font).
int TextWidth(FontService& fonts, const std::string& faceUtf8, int height, const std::string& textUtf8);

}  // namespace sce::demo
