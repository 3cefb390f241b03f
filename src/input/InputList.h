#pragma once
// CInputList: every live widget, in id order, and the input the window feeds
// in. Once per frame Process lets the active widgets (from base up) look at
// the pointer, the last click and the last key, settles which of two
// overlapping widgets keeps the hover, detects the pointer leaving every
// widget and moves the pointer for keyboard navigation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/Input.h"

namespace sce {

class CLayer;

class CInputList {
 public:
  // Widget commands of kind-2 actions.
  static constexpr int kCmdRelease = 1, kCmdNormal = 8, kCmdHover = 9, kCmdSelect = 10, kCmdToggle = 11,
                       kCmdDisable = 12;

  // Places the widget right after the last widget with a smaller id, so a
  // widget among equal ids comes before the older ones; one whose id is not
  // above any id in the list goes to the front. Returns the widget.
  CInput* Insert(std::unique_ptr<CInput> w);
  int IndexOfId(int id) const;
  CInput* FindId(int id) const;
  int IndexOfLayer(const CLayer* layer) const;
  // The id of the last widget not removed, plus 1; 0 when there is none.
  int NextId() const;
  void RemoveAt(int index);
  void Clear();
  int Count() const { return static_cast<int>(widgets_.size()); }
  CInput* At(int index) const;

  // Gives the leave widget (created on first use, at the end of the list) one
  // more script line to run when the pointer leaves every widget.
  void AddLeaveAction(const std::string& text);
  void RemoveLeaveWidget();
  CInput* LeaveWidget() const { return leave_; }

  void Process();
  // Carries out the actions the active widgets hand out this frame, from the
  // last widget down to base: kind 2 here, every other kind through `other`
  // (tasks, the line queue). Clears the changed flags and deletes removed
  // widgets. Returns the OR of the blocking flags seen.
  int DispatchActions(const std::function<void(const CAction&)>& other);
  void HandleAction(const CAction& action);
  void MoveFocus(int direction);

  // Input from the window.
  void MouseMove(int x, int y) {
    pointer = {x, y};
    focusIndex = -1;
  }
  void Click(int x, int y) { click = {x, y}; }
  void Key(int k) { key = k; }
  bool HasClick() const { return click.x != -1 || click.y != -1; }

  InputPoint pointer;
  InputPoint click;
  int key = 0;
  int base = 0;  // widgets below this index are frozen
  int leaveId = -1;
  int focusIndex = -1;
  bool leftDown = false;  // the held left button, sampled by the engine each frame
  bool hoveredLastFrame = false;

 private:
  std::vector<std::unique_ptr<CInput>> widgets_;
  CInput* leave_ = nullptr;  // the leave widget, owned by widgets_
};

}  // namespace sce
