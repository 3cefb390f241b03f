#pragma once
// CLayer: a positioned surface with an id that fixes its place in the
// screen's stacking order, and the dirty rectangle that tells the compositor
// what changed since the layer was last drawn.
//
// Invariant: the placement has the size of the image. The pixel kernels take
// the placement's width as the image's row length, so every operation here
// keeps the two in step.
#include <memory>
#include <string_view>

#include "common/Rect.h"
#include "graphics/surface/Bmp.h"

namespace sce {

class FileSystem;
class Platform;

class CLayer {
 public:
  CLayer() = default;
  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;

  // Virtual operations, in this order (text layers keep them).
  virtual ~CLayer() = default;
  // A new layer holding a copy of that region of the image, placed at (0, 0);
  // null when there is no image.
  virtual std::unique_ptr<CLayer> CopyRegion(int left, int top, int right, int bottom) const;
  // A byte copy with the same rectangles and visibility; a hidden clone has
  // its placement as dirty region.
  virtual std::unique_ptr<CLayer> Clone() const;
  // Takes a byte copy of other's image, its rectangles and its visibility.
  virtual void Assign(const CLayer& other);

  bool CreateBlank(int width, int height);
  // The picture file through the image factory, placed at (x, y).
  bool LoadImage(FileSystem& fs, std::string_view path, int x, int y);
  // The same through the platform, which tells the player of an empty pack
  // as the sound side does.
  bool LoadImage(Platform& platform, std::string_view path, int x, int y);
  // width 0: LoadImage. Otherwise the layer shows the top-left width x height
  // part of the picture (transparent where the picture is smaller).
  bool LoadImageSized(FileSystem& fs, std::string_view path, int x, int y, int width, int height);
  bool LoadImageSized(Platform& platform, std::string_view path, int x, int y, int width, int height);
  // The part of LoadImageSized after the file was read; false for null or an
  // empty placement. Tests and other loaders hand in surfaces they made.
  bool SetImage(std::unique_ptr<CBmp> image, int x, int y, int width = 0, int height = 0);

  void SetPlacement(int left, int top, int right, int bottom) { placement_ = {left, top, right, bottom}; }
  void SetPlacement(const Rect& r) { placement_ = r; }
  void SetSource(int left, int top, int right, int bottom) { source_ = {left, top, right, bottom}; }
  void SetSource(const Rect& r) { source_ = r; }
  // Keeps the size; marks nothing (callers do).
  void MoveTo(int x, int y) {
    placement_ = Rect{0, 0, placement_.Width(), placement_.Height()}.Offset(ClampedCoordinate(x), ClampedCoordinate(y));
  }
  // Scripts may place a layer anywhere; beyond this distance from the screen a
  // layer is as invisible as further out, and placements stay far enough
  // inside the int range that the kernels' differences cannot overflow.
  static constexpr int kMaxCoordinate = 1 << 24;
  static constexpr int ClampedCoordinate(int v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
  void SetSourceOrigin(int x, int y) { source_ = source_.Offset(x - source_.left, y - source_.top); }
  // Marks the placement dirty when the flag changes. True when it changed.
  bool SetVisible(int flag);
  int IsVisible() const { return visible_; }
  void AddDirty(const Rect& r) { dirty_ = dirty_.Union(r); }
  void SetDirty(const Rect& r) { dirty_ = r.IsEmpty() ? Rect{} : r; }
  void ClearDirty() { dirty_ = Rect{}; }
  void SetId(int id) { id_ = id; }

  // When the surface has the bounds of the current image it becomes the image
  // and the old image is handed back through the same pointer; otherwise
  // false and nothing changes.
  bool SwapImage(std::unique_ptr<CBmp>& surface);
  // Exchanges the images when their bounds are equal.
  void ExchangeImages(CLayer& other);
  // The image's top-left corner into dst at r's top-left, r's size.
  void BlitOnto(CLayer& dst, const Rect& r) const;

  CBmp* Image() { return image_.get(); }
  const CBmp* Image() const { return image_.get(); }
  int Id() const { return id_; }
  const Rect& Placement() const { return placement_; }
  const Rect& Source() const { return source_; }
  const Rect& Dirty() const { return dirty_; }

 protected:
  // Drops the image and the rectangles.
  void ResetImage();

  std::unique_ptr<CBmp> image_;
  int id_ = 0;
  Rect placement_{};
  Rect source_{};
  Rect dirty_{};
  int visible_ = 1;
};

}  // namespace sce
