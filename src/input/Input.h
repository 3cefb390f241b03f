#pragma once
// CInput: the base of every input widget (buttons, toggles, bars and the
// invisible leave widget). A widget owns no pixels: it names layers of the
// screen compositor, one per visual state, and shows the one of its state.
//
// A widget remembers its layers by id and looks them up in the screen each
// time it needs them, so a layer that a script removes or replaces behind the
// widget's back is simply missing (or the new one) instead of a dangling
// reference. Layers handed to a widget must therefore already be in the screen.
#include <string>
#include <vector>

#include "common/Action.h"
#include "common/Rect.h"

namespace sce {

class CLayer;
class CScreen;

struct InputPoint {
  int x = -1;
  int y = -1;
  constexpr bool operator==(const InputPoint&) const = default;
};

// What the input list hands each widget once per frame. The click and the key
// are consumed by the widget that uses them (set to none / 0). leftDown is the
// held state of the left mouse button at this frame, read from the platform.
struct InputEvents {
  InputPoint pointer;
  InputPoint click;
  int key = 0;
  bool leftDown = false;

  bool HasClick() const { return click.x != -1 || click.y != -1; }
  void ConsumeClick() { click = InputPoint{}; }
};

// Widget states.
namespace widget {
constexpr int kNormal = 0, kHover = 1, kSelected = 2, kSelectedHover = 3, kDisabled = 4;
constexpr int kTypeKillFocus = 0, kTypeButton = 1, kTypeToggle = 2, kTypeBar = 3;
}  // namespace widget

class CInput {
 public:
  CInput() = default;
  CInput(const CInput&) = delete;
  CInput& operator=(const CInput&) = delete;

  // Virtual operations, in this order.
  virtual int GetType() const = 0;
  virtual ~CInput() = default;
  // Marks the widget removed; the list deletes it after the frame's actions.
  virtual void Release(int flag) = 0;
  // Where keyboard navigation puts the pointer.
  virtual InputPoint GetPosition() = 0;
  // Appends an action to a list; a text action (kind above 3) keeps action.text.
  virtual void AddAction(int list, CAction action) = 0;
  // The k-th action the widget hands out this frame, or null.
  virtual const CAction* GetAction(int k) = 0;
  // Replaces the text of the k-th action of a list; nothing when there is none.
  virtual void SetActionText(int list, int k, const std::string& text) = 0;
  virtual CLayer* GetLayer(int i) = 0;
  virtual int GetLayerCount() const = 0;
  virtual void SetHover(bool over) = 0;
  virtual bool IsHover() const = 0;
  virtual int SetState(int s) = 0;
  // True when the key activates the widget; a key the widget uses is set to 0.
  virtual bool IsActivateKey(int& key) = 0;
  // The per-frame step; returns the changed flag.
  virtual int Process(InputEvents& in) = 0;
  virtual void ClearActions() = 0;

  void AddAction(int list, int kind, int target, int value) { AddAction(list, CAction{kind, target, value, {}}); }
  // A script line for the engine's line queue.
  void AddScriptAction(int list, std::string text) { AddAction(list, CAction::ScriptLine(std::move(text))); }
  bool IsDisabled() const { return state == widget::kDisabled; }

  int id = -1;
  int state = widget::kNormal;
  int removed = 0;
  int blocking = 0;
  // Set when the state changed (for the leave widget and bars: when there is
  // something to run); cleared after the widget's actions ran.
  int changed = 0;
  // What self-voicing says when the widget has the focus (Shift-JIS); empty: nothing.
  std::string speech;
};

// The leave widget: invisible, its single action list runs when the pointer
// leaves every widget (the input list sets changed).
class CInputKillFocus : public CInput {
 public:
  int GetType() const override { return widget::kTypeKillFocus; }
  void Release(int flag) override { removed = flag; }
  InputPoint GetPosition() override { return {}; }
  void AddAction(int list, CAction action) override;
  const CAction* GetAction(int k) override;
  void SetActionText(int list, int k, const std::string& text) override;
  CLayer* GetLayer(int) override { return nullptr; }
  int GetLayerCount() const override { return 0; }
  void SetHover(bool) override {}
  bool IsHover() const override { return false; }
  int SetState(int) override { return 1; }
  bool IsActivateKey(int&) override { return false; }
  int Process(InputEvents&) override { return 0; }
  void ClearActions() override { actions_.clear(); }

  using CInput::AddAction;

 private:
  std::vector<CAction> actions_;
};

// Shared helpers for widgets that keep ordered action lists.
const CAction* ActionAt(const std::vector<CAction>& list, int k);
void SetTextAt(std::vector<CAction>& list, int k, const std::string& text);

}  // namespace sce
