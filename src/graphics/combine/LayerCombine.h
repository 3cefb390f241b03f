#pragma once
// CLayerCombine: how one layer (the source) is drawn into another (the
// destination), and how that drawing changes over time. The changing
// quantity (blend level, zoom percent, position, frame number) comes from the
// combine's timers; timer 0 drives the level.
//
// A combine borrows its two layers; the screen owns both the layers and the
// combines and deletes a layer's combines before the layer.
//
// Timers are shared with the task list (std::shared_ptr): a command that wants
// the script to wait for an effect registers timer 0 there as well. The
// combine never deletes a timer; its destructor flags each one for release and
// drops its reference, so a timer still in the task list lives on until the
// list removes it once finished, and one in no list goes right away.
//
// The class-specific parameters (the original's one SetParam slot with an
// untyped argument) are typed SetParam overloads on the classes that take them.
#include <memory>
#include <vector>

#include "common/Rect.h"
#include "graphics/surface/Blit.h"

namespace sce {

class CLayer;
class CTimer;
class Platform;

// Kind codes.
namespace combine {
constexpr int kNormal = 1, kInvert = 2, kAlpha = 3, kAddAlpha = 4, kSubAlpha = 5, kARGB = 8, kRange = 10,
              kAddRange = 11, kSubRange = 12, kAdd = 13, kSub = 13, kRaster = 15, kMonochro = 17, kMozaiku = 19,
              kZoom = 20, kZoomARGB = 21, kMove = 22, kMoveARGB = 23, kBlur = 24, kText = 25, kAnime = 26,
              kAnimeARGB = 27;
}  // namespace combine

class CLayerCombine {
 public:
  explicit CLayerCombine(Platform& platform) : platform_(&platform) {}
  CLayerCombine(const CLayerCombine&) = delete;
  CLayerCombine& operator=(const CLayerCombine&) = delete;

  // Virtual operations, in this order.
  virtual ~CLayerCombine();
  virtual int Kind() const { return combine::kNormal; }
  virtual void SetLayers(CLayer* destination, CLayer* source);
  virtual std::shared_ptr<CTimer> AddTimer(int id, int from, int to, int duration);
  // True without timers, else when timer 0 has finished.
  virtual bool IsFinished();
  virtual void Update() {}
  // The source's whole placement becomes dirty.
  virtual void Invalidate();
  virtual const Rect* DirtyRegion() const;
  // Draws the source into the destination inside clip; false when nothing was drawn.
  virtual bool Draw(const Rect& clip);
  // Draws as if the destination held base's pixels under the clip first (a
  // transition over the old picture), in one pass. False when this combine
  // cannot, and then it draws nothing.
  virtual bool DrawOverBase(const Rect& clip, const CLayer& base);

  CLayer* Source() const { return source_; }
  CLayer* Destination() const { return destination_; }
  int TimerCount() const { return static_cast<int>(timers_.size()); }
  // Null past the end.
  std::shared_ptr<CTimer> Timer(int i) const;
  // True while some timer runs and is not paused: the effect will change.
  bool IsAnimating() const;

 protected:
  // What a kernel-based draw runs once the common steps found something to
  // do: destination and source pixels, D, P and the clip K.
  template <class Kernel>
  bool DrawKernel(const Rect& clip, Kernel&& kernel);
  // The common steps: source visible, both images there and the placement
  // the size of the source image; K = P ∩ clip ∩ D. False when nothing to do.
  bool Prepare(const Rect& clip, Rect& D, Rect& P, Rect& K) const;
  uint8_t* DstBits() const;
  const uint8_t* SrcBits() const;
  void DrewSource() const;  // empties the source's dirty region
  // The base's pixels when it has the source's placement and size (so that
  // it can be read at the source's addresses), else null.
  const uint8_t* BaseBits(const CLayer& base) const;

  Platform* platform_;
  int reserved_ = -1;
  CLayer* source_ = nullptr;
  CLayer* destination_ = nullptr;
  std::vector<std::shared_ptr<CTimer>> timers_;
  CBlit blit_;
};

template <class Kernel>
bool CLayerCombine::DrawKernel(const Rect& clip, Kernel&& kernel) {
  Rect D, P, K;
  if (!Prepare(clip, D, P, K)) return false;
  if (!kernel(DstBits(), SrcBits(), D, P, K)) return false;
  DrewSource();
  return true;
}

// The classes with a fixed kernel and no level.
class CLayerCombineInvert : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  int Kind() const override { return combine::kInvert; }
  bool Draw(const Rect& clip) override;
};

class CLayerCombineMonochro : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  int Kind() const override { return combine::kMonochro; }
  bool Draw(const Rect& clip) override;
};

// Per-pixel alpha of the source (DRAW_MASK).
class CLayerCombineARGB : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  int Kind() const override { return combine::kARGB; }
  bool Draw(const Rect& clip) override;
};

}  // namespace sce
