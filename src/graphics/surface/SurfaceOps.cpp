// Drawing services over whole surfaces: scaling, fills, plain copies, and the
// mosaic, blur and wave effects built on them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/surface/Bmp.h"
#include "graphics/surface/Halftone.h"

namespace sce {

namespace {

// Picks for each target pixel the source pixel under its centre. Positions are measured from dr
// and not from clip, so clipping cuts the picture without shifting it. The column map is worked
// out once and shared by all rows.
void StretchNearest(CBmp& dst, const Rect& dr, const Rect& clip, const CBmp& src, const Rect& sr) {
  const int dw = dr.Width(), dh = dr.Height(), sw = sr.Width(), sh = sr.Height();
  std::vector<int> col(static_cast<size_t>(clip.Width()));
  for (int x = clip.left; x < clip.right; ++x) {
    const int64_t i = x - dr.left;
    // (2i + 1) / 2 is the pixel's centre. From 4 columns to 2, i = 0 gives 1 * 4 / 4 = 1 and i = 1
    // gives 3 * 4 / 4 = 3.
    col[x - clip.left] = sr.left + static_cast<int>((2 * i + 1) * sw / (2 * static_cast<int64_t>(dw)));
  }
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int64_t j = y - dr.top;
    const int sy = sr.top + static_cast<int>((2 * j + 1) * sh / (2 * static_cast<int64_t>(dh)));
    uint8_t* d = dst.Row(y) + static_cast<size_t>(clip.left) * 4;
    // The source rectangle may reach beyond the picture; what falls outside becomes zero, alpha
    // included.
    if (sy < 0 || sy >= src.Height()) {
      std::memset(d, 0, static_cast<size_t>(clip.Width()) * 4);
      continue;
    }
    const uint8_t* s = src.Row(sy);
    for (int x = 0; x < clip.Width(); ++x) {
      const int sx = col[x];
      if (sx >= 0 && sx < src.Width())
        std::memcpy(d + x * 4, s + static_cast<size_t>(sx) * 4, 4);
      else
        std::memset(d + x * 4, 0, 4);
    }
  }
}

// Swaps the red and blue ends: 0x00112233 becomes 0x00332211.
uint32_t ColorRefToPixel(uint32_t colorref) {
  return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

}  // namespace

// Any mode other than Halftone takes the nearest-pixel path.
void StretchRect(CBmp& dst, const Rect& dstRect, const CBmp& src, const Rect& srcRect, StretchMode mode,
                 const Rect& limit) {
  if (dst.IsEmpty() || src.IsEmpty() || dstRect.IsEmpty() || srcRect.IsEmpty()) return;
  const Rect clip = dstRect.Intersect(dst.Bounds()).Intersect(limit);
  if (clip.IsEmpty()) return;
  if (mode == StretchMode::Halftone)
    StretchHalftone(ActiveHalftone(), dst, dstRect, src, srcRect, limit);
  else
    StretchNearest(dst, dstRect, clip, src, srcRect);
}

// Returns null for an empty source or when the new surface cannot be created.
std::unique_ptr<CBmp> StretchSurface(const CBmp& src, int width, int height) {
  if (src.IsEmpty()) return nullptr;
  auto out = std::make_unique<CBmp>();
  if (!out->Create(width, height)) return nullptr;
  StretchRect(*out, out->Bounds(), src, src.Bounds(), StretchMode::Halftone);
  return out;
}

void FillSurfaceRect(CBmp& surface, const Rect& rect, uint32_t colorref) {
  const Rect r = rect.Intersect(surface.Bounds());
  if (surface.IsEmpty() || r.IsEmpty()) return;
  const uint32_t px = ColorRefToPixel(colorref);
  // Written byte by byte as blue, green, red and alpha, so a fill also sets the alpha to 0.
  uint8_t bytes[4] = {static_cast<uint8_t>(px), static_cast<uint8_t>(px >> 8), static_cast<uint8_t>(px >> 16), 0};
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* d = surface.Row(y) + static_cast<size_t>(r.left) * 4;
    for (int x = 0; x < r.Width(); ++x) std::memcpy(d + x * 4, bytes, 4);
  }
}

// The count is in pixels, not bytes; alpha is the fourth byte of each.
void SetAlphaBytes(uint8_t* pixels, size_t count, uint8_t alpha) {
  for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = alpha;
}

void FillSurface(CBmp& surface, uint32_t colorref) { FillSurfaceRect(surface, surface.Bounds(), colorref); }

void BlitSurface(CBmp& dst, const CBmp& src, int x, int y, int width, int height) {
  if (dst.IsEmpty() || src.IsEmpty()) return;
  // The source's top-left width x height, placed at (x, y), clipped to both.
  Rect area = Rect{0, 0, std::min(width, src.Width()), std::min(height, src.Height())}.Offset(x, y);
  // From here area is in dst coordinates, and taking off x and y leads back to the source: with x
  // = -10, dst column 0 reads source column 10.
  area = area.Intersect(dst.Bounds());
  if (area.IsEmpty()) return;
  const size_t bytes = static_cast<size_t>(area.Width()) * 4;
  for (int row = area.top; row < area.bottom; ++row)
    std::memmove(dst.Row(row) + static_cast<size_t>(area.left) * 4,
                 src.Row(row - y) + static_cast<size_t>(area.left - x) * 4, bytes);
}

namespace {

// Shrinks src by n through a small surface and enlarges it back into dst.
void ThroughSmall(CBmp& dst, const CBmp& src, int n, StretchMode down, StretchMode up, const Rect& limit) {
  // The test of n also guards the divisions below.
  if (dst.IsEmpty() || src.IsEmpty() || n < 1) return;
  const int w = src.Width(), h = src.Height();
  // A block larger than the picture leaves one block, not nothing.
  CBmp small;
  // The division drops the remainder: a width of 100 with n = 8 gives 12 columns, so each block
  // comes out a little wider than 8 pixels.
  if (!small.Create(std::max(1, w / n), std::max(1, h / n))) return;
  StretchRect(small, small.Bounds(), src, src.Bounds(), down);
  // The limit applies only to this second step. The small surface is made from the whole picture,
  // so a partial redraw gets the same blocks as a full one.
  StretchRect(dst, Rect{0, 0, w, h}, small, small.Bounds(), up, limit);
}

}  // namespace

// The flag decides only how a block gets its colour, averaged or from a single sample; enlarging
// by nearest pixel keeps the block edges hard.
void MosaicStretch(CBmp& dst, const CBmp& src, int n, bool average, const Rect& limit) {
  ThroughSmall(dst, src, n, average ? StretchMode::Halftone : StretchMode::ColorOnColor, StretchMode::ColorOnColor,
               limit);
}

// Halftone in both directions, so the enlarged blocks run into each other instead of showing
// edges.
void BlurStretch(CBmp& dst, const CBmp& src, int n, const Rect& limit) {
  ThroughSmall(dst, src, n, StretchMode::Halftone, StretchMode::Halftone, limit);
}

// Shifts each row sideways along a sine wave. The phase moves with t, while the height of the wave
// itself swings with sin(q * t) up to a pixels. Both buffers must hold rows of exactly width * 4
// bytes.
void RasterShiftRows(uint8_t* dst, const uint8_t* src, int width, int height, int t, int a, double q, double f) {
  if (!dst || !src || width <= 0 || height <= 0) return;
  // The defaults need both values to be zero. With only one of them zero, a sine factor is 0 and
  // the rows are copied unshifted.
  if (q == 0.0 && f == 0.0) {
    q = 0.00349066;  // 0.2 degrees
    f = 0.06981317;  // 4 degrees
  }
  const double amp = std::sin(q * t) * a;
  const size_t row = static_cast<size_t>(width) * 4;
  for (int i = 0; i < height; ++i) {
    const double raw = std::sin((i + static_cast<double>(t)) * f) * amp;
    // The clamp keeps the ranges below inside the row; a shift of the full width clears it
    // entirely.
    const long shift = std::clamp(static_cast<long>(std::trunc(raw)), -static_cast<long>(width),
                                  static_cast<long>(width));
    uint8_t* d = dst + i * row;
    const uint8_t* s = src + i * row;
    // dst x takes src x + shift; the part of the row with no source is cleared.
    const long from = std::max(0L, -shift), to = std::min<long>(width, width - shift);
    // For width 10 and shift 3, dst 0..6 take src 3..9 and 7..9 are cleared; for shift -3, dst
    // 0..2 are cleared and 3..9 take src 0..6.
    if (from > 0) std::memset(d, 0, static_cast<size_t>(from) * 4);
    if (to > from) std::memmove(d + from * 4, s + (from + shift) * 4, static_cast<size_t>(to - from) * 4);
    if (to < width) std::memset(d + std::max(to, from) * 4, 0, static_cast<size_t>(width - std::max(to, from)) * 4);
  }
}

}  // namespace sce
