/*
 * Paints gradients, anti-aliased shapes and text onto a surface of straight-alpha ARGB pixels.
 * Shapes and text share one blend step, which mixes a colour into what the pixel already holds, so
 * calls must run from back to front; the gradient simply overwrites. Text goes from UTF-8 to
 * Shift-JIS first, because glyphs are looked up by Shift-JIS code.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "common/ShiftJis.h"
#include "platform/Font.h"
#include "platform/TextCodec.h"

namespace sce::demo {

namespace {

uint8_t Clamp8(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Straight-alpha "over": colour c with coverage k onto the pixel at (x, y).
void Over(CBmp& bmp, int x, int y, const Rgb& c, double k) {
  // Zero coverage on a transparent pixel would make a zero and the divisions below 0/0.
  if (k <= 0) return;
  uint32_t p = bmp.PixelAt(x, y);
  double a0 = (p >> 24) / 255.0;
  Rgb c0 = Rgb::Of(p & 0xFFFFFF);
  double a = k + a0 * (1 - k);
  // The colours are weighted by alpha, then divided by the combined alpha because the surface
  // stores them unmultiplied: half coverage on an empty pixel keeps the full colour, with alpha
  // 128.
  Rgb out{(c.r * k + c0.r * a0 * (1 - k)) / a, (c.g * k + c0.g * a0 * (1 - k)) / a,
          (c.b * k + c0.b * a0 * (1 - k)) / a};
  bmp.SetPixel(x, y, Pixel(out, a * 255));
}

template <typename Fn>
void ForEachChar(const std::string& sjis, Fn fn) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    auto c = uint8_t(sjis[i]);
    // A lead byte that ends the string has no partner and goes out as a single-byte code.
    if (i + 1 < sjis.size() && IsDoubleByteLead(c)) {
      fn(uint32_t(c) << 8 | uint8_t(sjis[i + 1]));
      ++i;
    } else {
      fn(uint32_t(c));
    }
  }
}

}  // namespace

// Positions outside the stops take the nearest end colour, and no stops at all give black. Two
// stops at 0.5 make a hard edge: 0.5 itself takes the first, while just above it the blend starts
// from the second.
Rgb Ramp::At(double t) const {
  if (stops.empty()) return {};
  if (t <= stops.front().first) return Rgb::Of(stops.front().second);
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      double span = stops[i].first - stops[i - 1].first;
      double u = span > 0 ? (t - stops[i - 1].first) / span : 1;
      return Rgb::Of(stops[i - 1].second).Lerp(Rgb::Of(stops[i].second), u);
    }
  }
  return Rgb::Of(stops.back().second);
}

uint32_t Pixel(const Rgb& c, double alpha) {
  return uint32_t(Clamp8(alpha)) << 24 | uint32_t(Clamp8(c.r)) << 16 | uint32_t(Clamp8(c.g)) << 8 | Clamp8(c.b);
}

void VerticalGradient(CBmp& bmp, const Ramp& ramp) {
  int h = bmp.Height();
  for (int y = 0; y < h; ++y) {
    uint32_t p = Pixel(ramp.At(h > 1 ? double(y) / (h - 1) : 0));
    for (int x = 0; x < bmp.Width(); ++x) bmp.SetPixel(x, y, p);
  }
}

void FillShape(CBmp& bmp, const Shape& shape, const std::function<Rgb(double y)>& colour, double opacity) {
  FillShapeIn(bmp, bmp.Bounds(), shape, colour, opacity);
}

Rect CircleArea(double cx, double cy, double r) {
  return Rect{int(std::floor(cx - r)) - 1, int(std::floor(cy - r)) - 1, int(std::ceil(cx + r)) + 1,
              int(std::ceil(cy + r)) + 1};
}

void FillShapeIn(CBmp& bmp, const Rect& area, const Shape& shape, const std::function<Rgb(double y)>& colour,
                 double opacity) {
  constexpr int kGrid = 4;
  // Clipping here lets the area hang over the edges, as Over checks no bounds.
  int left = std::max(area.left, 0), top = std::max(area.top, 0);
  int right = std::min(area.right, bmp.Width()), bottom = std::min(area.bottom, bmp.Height());
  for (int y = top; y < bottom; ++y) {
    Rgb c = colour(y + 0.5);
    for (int x = left; x < right; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kGrid; ++sy)
        for (int sx = 0; sx < kGrid; ++sx)
          if (shape(x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid)) ++inside;
      // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way; 4 hits of 16 at
      // opacity 0.8 give coverage 0.2.
      Over(bmp, x, y, c, opacity * inside / (kGrid * kGrid));
    }
  }
}

int DrawText(CBmp& bmp, FontService& fonts, const std::string& faceUtf8, int height, const std::string& textUtf8, int x,
             int y, uint32_t rgb, double opacity) {
  FontRequest request;
  request.height = height;
  request.faceSjis = Utf8ToSjis(faceUtf8);
  auto font = fonts.CreateFont(request);
  if (!font) return -1;
  int baseline = y + font->Metrics().ascent;
  int pen = x;
  Rgb c = Rgb::Of(rgb);
  ForEachChar(Utf8ToSjis(textUtf8), [&](uint32_t code) {
    const GlyphCoverage* g = font->Glyph(code);
    if (!g) return;
    for (int gy = 0; gy < g->boxHeight; ++gy) {
      for (int gx = 0; gx < g->boxWidth; ++gx) {
        int px = pen + g->originX + gx, py = baseline - g->originY + gy;
        if (px < 0 || py < 0 || px >= bmp.Width() || py >= bmp.Height()) continue;
        Over(bmp, px, py, c, opacity * g->levels[size_t(gy) * g->pitch + gx] / 64.0);
      }
    }
    // The pen advances even past the edge, so the returned width includes clipped glyphs; a code
    // without a glyph adds nothing.
    pen += g->cellIncX;
  });
  return pen - x;
}

int TextWidth(FontService& fonts, const std::string& faceUtf8, int height, const std::string& textUtf8) {
  FontRequest request;
  request.height = height;
  request.faceSjis = Utf8ToSjis(faceUtf8);
  auto font = fonts.CreateFont(request);
  return font ? font->Extent(Utf8ToSjis(textUtf8)).width : 0;
}

}  // namespace sce::demo
