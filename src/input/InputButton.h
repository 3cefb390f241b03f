#pragma once
// Buttons: up to five state layers (normal, hover, selected, selected and
// hovered, disabled) and six action lists (lists 0..4 run on entering state
// 0..4, list 5 when the button is activated again while selected).
#include <array>
#include <vector>

#include "input/Input.h"

namespace sce {

class CInputButton : public CInput {
 public:
  explicit CInputButton(CScreen* screen) : screen_(screen) {}

  int GetType() const override { return widget::kTypeButton; }
  ~CInputButton() override = default;
  void Release(int flag) override;
  InputPoint GetPosition() override;
  void AddAction(int list, CAction action) override;
  const CAction* GetAction(int k) override;
  void SetActionText(int list, int k, const std::string& text) override;
  CLayer* GetLayer(int i) override;
  int GetLayerCount() const override { return kStates; }
  void SetHover(bool over) override;
  bool IsHover() const override { return state == widget::kHover || state == widget::kSelectedHover; }
  int SetState(int s) override;
  bool IsActivateKey(int& key) override;
  int Process(InputEvents& in) override;
  void ClearActions() override;
  // The state layers, image k being the picture of state k; null where the
  // button has no image for that state.
  virtual void SetLayers(CLayer* l0, CLayer* l1 = nullptr, CLayer* l2 = nullptr, CLayer* l3 = nullptr,
                         CLayer* l4 = nullptr);

  using CInput::AddAction;

  static constexpr int kStates = 5;
  static constexpr int kLists = 6;
  static constexpr int kReselectList = 5;

  int fired = 0;  // 1 in the frame in which the button was activated while selected

 protected:
  // Does the point hit the button shown in its current state?
  virtual bool Hits(InputPoint p);
  // (-1, -1) means no click, even on a button placed across the screen's corner.
  bool HitsClick(const InputEvents& in) { return in.HasClick() && Hits(in.click); }
  Rect StateRect();
  // Pointer over or off the button.
  void TrackHover(InputPoint pointer);

  CScreen* screen_;
  std::array<int, kStates> layerIds_{-1, -1, -1, -1, -1};
  std::array<std::vector<CAction>, kLists> lists_;
};

// Switches between normal and selected on each activation.
class CInputToggleButton : public CInputButton {
 public:
  using CInputButton::CInputButton;
  int GetType() const override { return widget::kTypeToggle; }
  int SetState(int s) override;
  int Process(InputEvents& in) override;

  int on = 0;  // 1 while switched on
};

// A button whose hit area is the opaque part of its picture.
class CInputARGBButton : public CInputButton {
 public:
  using CInputButton::CInputButton;
  InputPoint GetPosition() override;
  int Process(InputEvents& in) override;

 protected:
  bool Hits(InputPoint p) override;
};

}  // namespace sce
