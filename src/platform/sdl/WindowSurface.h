#pragma once
// The window painted through SDL's window surface: the path for software
// rendering, where a renderer would upload, copy and swap the whole window on
// every present. Here only the changed rectangles are copied into the
// surface and pushed to the screen.
#include <cstdint>
#include <vector>

#include "common/Rect.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sce {

// True when the renderer draws on the processor: SDL's own software renderer,
// or OpenGL on a software rasteriser (llvmpipe, softpipe, swrast).
bool IsSoftwareRenderer(SDL_Renderer* renderer);

class WindowSurfacePainter {
 public:
  // Copies area of the canvas (800 x 600, top-down, bytes blue, green, red,
  // x) into the window surface at the letterbox for integerScale (see
  // ComputeLetterbox) and pushes that part to the screen. whole, or a surface
  // SDL made anew (after a resize), blacks the bars and draws the whole
  // picture. False when the window has no surface.
  bool Paint(SDL_Window* window, const uint32_t* canvas, const Rect& area, int integerScale, bool whole);

 private:
  const void* painted_ = nullptr;  // the surface last painted whole
  int width_ = 0, height_ = 0;
};

// The surface's size in pixels; false without a surface.
bool WindowSurfaceSize(SDL_Window* window, int& width, int& height);

// What the window surface holds: 0x00RRGGBB pixels, top-down.
bool ReadWindowSurface(SDL_Window* window, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace sce
