#pragma once
// Bars: a thumb picture that travels inside a track rectangle, with a value
// from 0 to a maximum. Two thumb layers (normal and hovered) always lie at the
// same place. Lists: 0 entering state 0, 1 entering state 1, 2 the thumb moved.
#include <array>
#include <string>
#include <vector>

#include "input/Input.h"

namespace sce {

class CInputBar : public CInput {
 public:
  explicit CInputBar(CScreen* screen) : screen_(screen) {}

  int GetType() const override { return widget::kTypeBar; }
  ~CInputBar() override = default;
  void Release(int flag) override;
  InputPoint GetPosition() override { return {track.left, track.top}; }
  void AddAction(int list, CAction action) override;
  const CAction* GetAction(int k) override;
  void SetActionText(int list, int k, const std::string& text) override;
  CLayer* GetLayer(int i) override;
  int GetLayerCount() const override { return kThumbs; }
  void SetHover(bool over) override { SetState(over ? widget::kHover : widget::kNormal); }
  bool IsHover() const override { return state == widget::kHover; }
  int SetState(int s) override;
  // Arrow keys and keypad plus/minus move a hovered bar by 10 pixels.
  bool IsActivateKey(int& key) override;
  int Process(InputEvents& in) override;
  void ClearActions() override;
  // value = v; the thumb does not move.
  virtual void SetValue(int v) { value = v; }
  // Moves the thumb along the bar's axis, clamped to the track; 1 when it moved.
  virtual int MoveBy(int pixels);

  using CInput::AddAction;

  // The thumb layers (already in the screen), the track in screen pixels and
  // the value at the far end. The travel is the track's size minus the thumb
  // picture's.
  void Setup(CLayer* thumb0, CLayer* thumb1, const Rect& trackRect, int maximumValue);
  // Pixels to move the thumb by so that it shows value v.
  int ValueToOffset(int v);
  // Ties the bar to a system variable (empty: unties it). Every move of the
  // thumb then first hands out "ChangeSoundVol(variable,value)", which sets
  // the variable and, for a volume variable, applies the volume; the bar's
  // own moved actions follow.
  void Bind(const std::string& variable);
  const std::string& BoundVariable() const { return bound_; }

  static constexpr int kThumbs = 2;
  static constexpr int kLists = 3;
  static constexpr int kMovedList = 2;
  static constexpr int kKeyStep = 10;
  static constexpr int kPageStep = 10;

  Rect track;
  int rangeX = 0, rangeY = 0;
  int vertical = 0;
  int maximum = 0;
  int value = 0;
  int anchorX = 0, anchorY = 0;  // pointer coordinate at the last drag step; 0 when not dragging
  int moved = 0;

 protected:
  Rect ThumbRect();
  int ThumbStart() { return vertical ? ThumbRect().top : ThumbRect().left; }

  CScreen* screen_;
  std::array<int, kThumbs> thumbIds_{-1, -1};
  std::array<std::vector<CAction>, kLists> lists_;
  std::string bound_;
  CAction boundAction_;  // the ChangeSoundVol line for the last move
};

// The backlog's scroll bar: every move rewrites the text of its first moved
// action into the redraw command for the new position.
class CInputTextBar : public CInputBar {
 public:
  using CInputBar::CInputBar;
  int MoveBy(int pixels) override;

  static constexpr int kPageLines = 19;
};

}  // namespace sce
