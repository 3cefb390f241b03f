#include "platform/sdl/WindowSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sdl/Letterbox.h"

namespace sce {

namespace {

// The canvas's bytes (blue, green, red, x) are the layout of these formats on
// a little-endian machine, so rows can be copied as they are.
bool SameLayout(const SDL_Surface* s) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
         (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888);
}

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

// The part of the window a rectangle of the picture covers through the
// letterbox, with a margin for the smoothing filter's reach.
Rect Scaled(const Rect& area, const Rect& dest, int margin) {
  auto mapX = [&](int x) { return dest.left + int(int64_t(x) * dest.Width() / kScreenWidth); };
  auto mapY = [&](int y) { return dest.top + int(int64_t(y) * dest.Height() / kScreenHeight); };
  Rect r{mapX(area.left) - margin, mapY(area.top) - margin, mapX(area.right) + 1 + margin,
         mapY(area.bottom) + 1 + margin};
  return r.Intersect(dest);
}

}  // namespace

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
  // The renderer's context is current: ask it who rasterises.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  std::string text(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (text.find(software) != std::string::npos) return true;
  return false;
}

bool WindowSurfaceSize(SDL_Window* window, int& width, int& height) {
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s) return false;
  width = s->w;
  height = s->h;
  return true;
}

bool WindowSurfacePainter::Paint(SDL_Window* window, const uint32_t* canvas, const Rect& area, int integerScale,
                                 bool whole) {
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s) return false;
  // A new surface holds nothing yet.
  if (s != painted_ || s->w != width_ || s->h != height_) whole = true;
  painted_ = s;
  width_ = s->w;
  height_ = s->h;
  const Letterbox box = ComputeLetterbox(s->w, s->h, integerScale);
  const Rect& d = box.dest;
  if (d.IsEmpty()) return true;
  Rect part = whole ? kScreenRect : area.Intersect(kScreenRect);
  if (part.IsEmpty()) return true;
  if (whole) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  const bool same = SameLayout(s);
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(canvas), kScreenWidth, kScreenHeight, 32,
                                         kScreenWidth * 4, same ? s->format->format : SDL_PIXELFORMAT_BGRA32);
  if (!src) return false;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  Rect shown;
  const int k = d.Width() / kScreenWidth;
  if (d.Width() == kScreenWidth && d.Height() == kScreenHeight) {
    shown = part.Offset(d.left, d.top);
    if (same && !SDL_MUSTLOCK(s)) {
      for (int y = part.top; y < part.bottom; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(d.top + y) * s->pitch + size_t(d.left + part.left) * 4,
                    canvas + size_t(y) * kScreenWidth + part.left, size_t(part.Width()) * 4);
    } else {
      SDL_Rect sr = ToSdl(part), dr = ToSdl(shown);
      SDL_BlitSurface(src, &sr, s, &dr);
    }
  } else if (!box.smooth && k >= 1 && d.Width() == kScreenWidth * k && d.Height() == kScreenHeight * k) {
    // Whole multiples: each picture pixel is a k x k block, so a part maps
    // exactly onto its own blocks.
    shown = Rect{d.left + part.left * k, d.top + part.top * k, d.left + part.right * k, d.top + part.bottom * k};
    SDL_Rect sr = ToSdl(part), dr = ToSdl(shown);
    SDL_BlitScaled(src, &sr, s, &dr);
  } else {
    // A smooth fit: the filter reads neighbouring pixels, so the picture is
    // stretched whole (as it was shown before) and the part around the
    // change pushed.
    SDL_Rect sr{0, 0, kScreenWidth, kScreenHeight}, dr = ToSdl(d);
    if (!same || SDL_SoftStretchLinear(src, &sr, s, &dr) != 0) SDL_BlitScaled(src, &sr, s, &dr);
    shown = whole ? d : Scaled(part, d, 2);
  }
  SDL_FreeSurface(src);
  SDL_Rect push = whole ? SDL_Rect{0, 0, s->w, s->h} : ToSdl(shown);
  return SDL_UpdateWindowSurfaceRects(window, &push, 1) == 0;
}

bool ReadWindowSurface(SDL_Window* window, std::vector<uint32_t>& pixels, int& width, int& height) {
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s) return false;
  width = s->w;
  height = s->h;
  pixels.assign(size_t(width) * height, 0);
  if (SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                        width * 4) != 0)
    return false;
  for (auto& p : pixels) p &= 0x00FFFFFFu;
  return true;
}

}  // namespace sce
