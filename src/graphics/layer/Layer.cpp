/*
 * Gives a layer its picture and keeps its placement and source rectangles matched to it. The load
 * functions empty the layer, then pass the surface they read to SetImage, which fits it to the
 * asked size and sets both rectangles, so a failed read leaves no old picture behind. Copies
 * duplicate pixels, while the two exchange functions only trade surface pointers. Dirty marking
 * happens only in SetVisible, which Clone and Assign also call.
 */
#include "graphics/layer/Layer.h"

#include "graphics/image/ImageFile.h"

namespace sce {

void CLayer::ResetImage() {
  // The dirty rectangle, id and visibility are kept, so a region marked earlier stays marked.
  image_.reset();
  placement_ = source_ = Rect{};
}

std::unique_ptr<CLayer> CLayer::CopyRegion(int left, int top, int right, int bottom) const {
  if (!image_) return nullptr;
  auto out = std::make_unique<CLayer>();
  out->image_ = image_->CopyRegion(left, top, right, bottom);
  if (!out->image_) return nullptr;
  // Region (10, 20, 110, 70) gives {0, 0, 100, 50} for both rectangles.
  out->placement_ = out->source_ = Rect{0, 0, right - left, bottom - top};
  return out;
}

std::unique_ptr<CLayer> CLayer::Clone() const {
  auto out = std::make_unique<CLayer>();
  if (image_) out->image_ = image_->Clone();
  out->placement_ = placement_;
  out->source_ = source_;
  out->SetVisible(visible_);
  return out;
}

void CLayer::Assign(const CLayer& other) {
  if (&other == this) return;
  // The existing surface is reused when CopyPixelsTo accepts it; otherwise a clone replaces it.
  if (!other.image_) {
    image_.reset();
  } else if (!image_ || !other.image_->CopyPixelsTo(*image_)) {
    image_ = other.image_->Clone();
  }
  placement_ = other.placement_;
  source_ = other.source_;
  // Runs after the placement is copied, since a change of visibility marks the placement held at
  // that moment.
  SetVisible(other.visible_);
}

bool CLayer::CreateBlank(int width, int height) {
  ResetImage();
  auto bmp = std::make_unique<CBmp>();
  if (!bmp->Create(width, height)) return false;
  image_ = std::move(bmp);
  placement_ = source_ = Rect{0, 0, width, height};
  return true;
}

bool CLayer::SetImage(std::unique_ptr<CBmp> image, int x, int y, int width, int height) {
  ResetImage();
  if (!image || image->IsEmpty()) return false;
  // Width 0 keeps the picture's own size and ignores height.
  if (width != 0 && (width != image->Width() || height != image->Height())) {
    // The kernels read the image with the placement's width as row length, so
    // the layer gets a surface of exactly the asked size instead of a
    // placement that disagrees with its image.
    image = image->CopyRegion(0, 0, width, height);
    if (!image) return false;
  }
  image_ = std::move(image);
  source_ = image_->Bounds();
  // An x of 20000000 ends up at 16777216, the coordinate limit.
  placement_ = source_.Offset(ClampedCoordinate(x), ClampedCoordinate(y));
  return !placement_.IsEmpty();
}

bool CLayer::LoadImage(FileSystem& fs, std::string_view path, int x, int y) {
  ResetImage();
  return SetImage(LoadImageFile(fs, path), x, y);
}

bool CLayer::LoadImageSized(FileSystem& fs, std::string_view path, int x, int y, int width, int height) {
  if (width == 0) return LoadImage(fs, path, x, y);
  ResetImage();
  return SetImage(LoadImageFile(fs, path), x, y, width, height);
}

bool CLayer::LoadImage(Platform& platform, std::string_view path, int x, int y) {
  ResetImage();
  return SetImage(LoadImageFile(platform, path), x, y);
}

bool CLayer::LoadImageSized(Platform& platform, std::string_view path, int x, int y, int width, int height) {
  if (width == 0) return LoadImage(platform, path, x, y);
  ResetImage();
  return SetImage(LoadImageFile(platform, path), x, y, width, height);
}

bool CLayer::SetVisible(int flag) {
  if (flag == visible_) return false;
  AddDirty(placement_);
  visible_ = flag;
  return true;
}

bool CLayer::SwapImage(std::unique_ptr<CBmp>& surface) {
  // Equal bounds are required because the rectangles are not updated here: a surface of another
  // size would no longer match the placement.
  if (!surface || !image_ || !(surface->Bounds() == image_->Bounds())) return false;
  std::swap(surface, image_);
  return true;
}

void CLayer::ExchangeImages(CLayer& other) {
  if (!image_ || !other.image_ || !(image_->Bounds() == other.image_->Bounds())) return;
  std::swap(image_, other.image_);
}

void CLayer::BlitOnto(CLayer& dst, const Rect& r) const {
  if (!image_ || !dst.image_) return;
  BlitSurface(*dst.image_, *image_, r.left, r.top, r.Width(), r.Height());
}

}  // namespace sce
