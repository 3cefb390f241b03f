#pragma once
// Rectangles in top-down screen coordinates, right and bottom exclusive.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace sce {

// Coordinates are ints; sums that would leave the int range stop at its ends.
constexpr int SaturatedSum(int a, int b) {
  int64_t s = int64_t(a) + int64_t(b);
  return int(std::clamp<int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr Rect Offset(int dx, int dy) const {
    return {SaturatedSum(left, dx), SaturatedSum(top, dy), SaturatedSum(right, dx), SaturatedSum(bottom, dy)};
  }
  constexpr bool operator==(const Rect&) const = default;

  // Intersection; an empty result is normalised to (0,0,0,0) as the platform's helper does.
  constexpr Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.IsEmpty() ? Rect{} : r;
  }
  // Bounding union; an empty operand does not contribute.
  constexpr Rect Union(const Rect& o) const {
    if (IsEmpty()) return o.IsEmpty() ? Rect{} : o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
};

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};

}  // namespace sce
