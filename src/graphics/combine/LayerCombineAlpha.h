#pragma once
// The level-driven combines: timer 0's value is the level, cached so that an
// unchanged timer costs nothing; the source is invalidated only on change.
#include <memory>

#include "graphics/combine/LayerCombine.h"

namespace sce {

class CLayerCombineAlpha : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  int Kind() const override { return combine::kAlpha; }
  // True without timers, or when the level last read is timer 0's end value.
  bool IsFinished() override;
  void Update() override;
  bool Draw(const Rect& clip) override;  // Blend with m = level
  // The plain blend only (not the classes built on this one), over a base
  // lying exactly where the source lies.
  bool DrawOverBase(const Rect& clip, const CLayer& base) override;
  int Level() const { return level_; }

 protected:
  int level_ = 0;
};

class CLayerCombineAddAlpha : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  int Kind() const override { return combine::kAddAlpha; }
  bool Draw(const Rect& clip) override;
};

class CLayerCombineSubAlpha : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  int Kind() const override { return combine::kSubAlpha; }
  bool Draw(const Rect& clip) override;
};

// Adds the level to the colour channels, each through its mask (a bitwise
// AND, not a product: a mask of 128 lets the level through only once it has
// bit 7 set).
class CLayerCombineAdd : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  int Kind() const override { return combine::kAdd; }
  bool Draw(const Rect& clip) override;
  // colorref: the platform colour 0x00BBGGRR.
  void SetParam(uint32_t colorref);
  // The level scaled so that it never passes peak (255: as the timer gives
  // it): the player's flash limiter turns a flash into a soft fade.
  void SetPeak(int peak) { peak_ = peak; }

 private:
  int red_ = 255, green_ = 255, blue_ = 255;
  int peak_ = 255;
};

class CLayerCombineSub : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  int Kind() const override { return combine::kSub; }
  bool Draw(const Rect& clip) override;
};

// Whole-surface effects: drawn only when the source covers the destination
// exactly; they read the whole source but write only the clip.
class CLayerCombineMozaiku : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  int Kind() const override { return combine::kMozaiku; }
  bool Draw(const Rect& clip) override;
};

class CLayerCombineBlur : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  int Kind() const override { return combine::kBlur; }
  bool Draw(const Rect& clip) override;
};

// The picture waves (rows shifted by a sine) while it fades to white or black.
class CLayerCombineRaster : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  ~CLayerCombineRaster() override;
  int Kind() const override { return combine::kRaster; }
  bool Draw(const Rect& clip) override;
  // The white flag; also makes the wave buffer, a copy of the destination.
  void SetParam(int white);
  int White() const { return white_; }

 private:
  std::unique_ptr<CLayer> wave_;
  int white_ = 0;
};

}  // namespace sce
