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
  // Ownership of the rule layer passes to the combine; null leaves it without
  // one, and then it draws nothing.
  void SetParam(std::unique_ptr<CLayer> rule);
  int Level() const { return level_; }
  const CLayer* Rule() const { return rule_.get(); }

 protected:
  // The rule's pixels when it matches the source's size, else null.
  const uint8_t* RuleBits() const;

  int level_ = 0;
  std::unique_ptr<CLayer> rule_;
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
