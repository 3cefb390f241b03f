#include "input/InputList.h"

#include "input/LayerLink.h"

namespace sce {

namespace {
bool InHoverRange(const CInput& w) { return w.state >= widget::kHover && w.state <= widget::kSelectedHover; }

bool PointerOnLayer0(CInput& w, InputPoint p) { return layerlink::PlacementOf(w.GetLayer(0)).Contains(p.x, p.y); }
}  // namespace

CInput* CInputList::Insert(std::unique_ptr<CInput> w) {
  if (!w) return nullptr;
  CInput* raw = w.get();
  int at = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    if (widgets_[i]->id < raw->id) {
      at = i + 1;
      break;
    }
  }
  widgets_.insert(widgets_.begin() + at, std::move(w));
  return raw;
}

int CInputList::IndexOfId(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (widgets_[i]->id == id) return i;
  return -1;
}

CInput* CInputList::FindId(int id) const {
  int i = IndexOfId(id);
  return i < 0 ? nullptr : widgets_[i].get();
}

int CInputList::IndexOfLayer(const CLayer* layer) const {
  if (!layer) return -1;
  for (int i = 0; i < Count(); ++i)
    if (widgets_[i]->GetLayer(0) == layer) return i;
  return -1;
}

int CInputList::NextId() const {
  for (int i = Count() - 1; i >= 0; --i)
    if (!widgets_[i]->removed) return widgets_[i]->id + 1;
  return 0;
}

CInput* CInputList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return widgets_[index].get();
}

void CInputList::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  if (widgets_[index].get() == leave_) {
    leave_ = nullptr;
    leaveId = -1;
  }
  widgets_.erase(widgets_.begin() + index);
  if (focusIndex >= Count()) focusIndex = -1;
}

void CInputList::Clear() {
  widgets_.clear();
  leave_ = nullptr;
  leaveId = -1;
  focusIndex = -1;
  // A new game may start while a page had raised base; with no widgets left a
  // raised base would only freeze the next game's first widgets.
  base = 0;
  hoveredLastFrame = false;
}

void CInputList::AddLeaveAction(const std::string& text) {
  if (!leave_) {
    auto w = std::make_unique<CInputKillFocus>();
    w->id = widgets_.empty() ? 0 : widgets_.back()->id + 1;
    leaveId = w->id;
    leave_ = w.get();
    // At the end, not by id order: it must outlive the widgets it watches.
    widgets_.push_back(std::move(w));
  }
  leave_->AddScriptAction(0, text);
}

void CInputList::RemoveLeaveWidget() {
  if (!leave_) return;
  for (int i = 0; i < Count(); ++i) {
    if (widgets_[i].get() == leave_) {
      RemoveAt(i);
      return;
    }
  }
}

void CInputList::Process() {
  InputEvents ev{pointer, click, key, leftDown};
  bool hovered = false;
  CInput* candidate = nullptr;
  int candidateLayer = 0;
  for (int i = Count() - 1; i >= base && i >= 0; --i) {
    CInput& w = *widgets_[i];
    w.Process(ev);
    if (!InHoverRange(w) || w.removed) continue;
    if (w.IsHover()) hovered = true;
    // Of two overlapping widgets the one whose normal picture lies higher in
    // the stack keeps the hover.
    int e = layerlink::IdOf(w.GetLayer(0));
    if (e > candidateLayer) {
      if (candidate && PointerOnLayer0(w, pointer)) candidate->SetHover(false);
      candidate = &w;
      candidateLayer = e;
    } else if (candidate && PointerOnLayer0(*candidate, pointer) && InHoverRange(*candidate)) {
      w.SetHover(false);
      break;
    }
  }
  click = ev.click;
  key = ev.key;

  if (hoveredLastFrame && !hovered && leave_) leave_->changed = 1;
  hoveredLastFrame = hovered;

  switch (key) {
    case 37:   // left
    case 38:   // up
    case 100:  // keypad 4
    case 104:  // keypad 8
      MoveFocus(-1);
      break;
    case 39:   // right
    case 40:   // down
    case 98:   // keypad 2
    case 102:  // keypad 6
      MoveFocus(+1);
      break;
    default:
      break;
  }
  key = 0;
}

void CInputList::MoveFocus(int direction) {
  int count = Count();
  int n = count - base;
  if (n <= 0) return;
  if (focusIndex == -1) {
    for (int i = base; i < count; ++i) {
      if (widgets_[i]->IsHover()) {
        focusIndex = i;
        break;
      }
    }
  }
  int idx = (focusIndex >= count || focusIndex < base) ? -1 : focusIndex;
  for (int step = 0; step < n; ++step) {
    if (idx == -1) {
      idx = direction < 0 ? count - 1 : base;
    } else {
      idx += direction;
      if (idx >= count) idx = base;
      if (idx < base) idx = count - 1;
    }
    CInput& w = *widgets_[idx];
    if (!w.IsDisabled() && !w.removed) {
      pointer = w.GetPosition();
      focusIndex = idx;
      return;
    }
  }
}

int CInputList::DispatchActions(const std::function<void(const CAction&)>& other) {
  int blocking = 0;
  std::vector<CAction> run;
  for (int i = Count() - 1; i >= base; --i) {
    if (i >= Count()) continue;
    CInput* w = widgets_[i].get();
    blocking |= w->blocking;
    if (!w->removed) {
      // The widget's actions for this frame are taken before any of them runs:
      // a command to the widget itself (the usual "back to normal" at the end
      // of a click list) must not switch it to another list half-way.
      run.clear();
      for (int k = 0; const CAction* a = w->GetAction(k); ++k) run.push_back(*a);
      for (const CAction& a : run) {
        if (a.kind == 2)
          HandleAction(a);
        else
          other(a);
      }
    }
    w->changed = 0;
    if (w->removed) RemoveAt(i);
  }
  return blocking;
}

void CInputList::HandleAction(const CAction& action) {
  if (action.kind != 2) return;
  CInput* w = FindId(action.target);
  if (!w) return;
  switch (action.value) {
    case kCmdRelease:
      w->blocking = 0;
      w->Release(1);
      break;
    case kCmdNormal:
      w->SetState(widget::kNormal);
      break;
    case kCmdHover:
      w->SetHover(true);
      break;
    case kCmdSelect:
      w->SetState(widget::kSelected);
      break;
    case kCmdToggle:
      w->SetState(w->state == widget::kSelected ? widget::kNormal : widget::kSelected);
      break;
    case kCmdDisable:
      w->SetState(widget::kDisabled);
      break;
    default:
      break;
  }
}

}  // namespace sce
