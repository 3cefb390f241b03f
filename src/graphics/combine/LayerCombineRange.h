#pragma once
// The rule-image transitions: each pixel's multiplier comes from the rule
// image (a grey picture of the source's size) and the level 0..510, so the
// source appears where the rule is bright first and where it is dark last.
#include <memory>

#include "graphics/combine/LayerCombine.h"

namespace sce {

class CLayerCombineRange : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  ~CLayerCombineRange() override;
  int Kind() const override { return combine::kRange; }
  bool IsFinished() override;
  void Update() override;
  bool Draw(const Rect& clip) override;  // BlendRule
  // BlendRule over the old picture in one pass.
  bool DrawOverBase(const Rect& clip, const CLayer& base) override;
  // Ownership of the rule layer passes to the combine. Without one (a rule
  // picture that could not be loaded, or one of the wrong size) every pixel
  // reads a black rule: the picture changes all at once, in the second half
  // of the run, and the transition still ends with its timer.
  void SetParam(std::unique_ptr<CLayer> rule);
  int Level() const { return level_; }
  const CLayer* Rule() const { return rule_.get(); }

 protected:
  // The rule's pixels when it matches the source's size, else those of a
  // black rule of the source's size; null only without a source image.
  const uint8_t* RuleBits();

  int level_ = 0;
  std::unique_ptr<CLayer> rule_;
  std::unique_ptr<CLayer> blackRule_;
};

class CLayerCombineAddRange : public CLayerCombineRange {
 public:
  using CLayerCombineRange::CLayerCombineRange;
  int Kind() const override { return combine::kAddRange; }
  bool Draw(const Rect& clip) override;  // AddRule
};

class CLayerCombineSubRange : public CLayerCombineRange {
 public:
  using CLayerCombineRange::CLayerCombineRange;
  int Kind() const override { return combine::kSubRange; }
  bool Draw(const Rect& clip) override;  // SubRule
};

}  // namespace sce
