/*
 * Runs buttons that show one screen layer per state. Process reads the frame's pointer, click and
 * key and changes state through SetState, which swaps the visible layer and raises changed.
 * GetAction then hands out the action list of the state entered, or the reselect list while fired
 * is set, and the input list clears changed after dispatch. Layers are kept as ids and looked up
 * at each use. The toggle and alpha-shaped variants share this path but decide differently what an
 * activation or a hit is.
 */
#include "input/InputButton.h"

#include "graphics/surface/Bmp.h"
#include "input/LayerLink.h"

namespace sce {

namespace {
bool ValidList(int list, int count) { return list >= 0 && list < count; }
}  // namespace

// Forgets the layer ids but leaves the layers on the screen, so a caller that wants them gone must
// remove them first. The widget stays in the list, marked removed, until DispatchActions erases
// it.
void CInputButton::Release(int) {
  layerIds_.fill(-1);
  removed = 1;
}

CLayer* CInputButton::GetLayer(int i) {
  // SetState passes its argument here unchecked, so an index out of range has to read as a missing
  // picture.
  if (i < 0 || i >= kStates) return nullptr;
  return layerlink::Find(screen_, layerIds_[i]);
}

void CInputButton::SetLayers(CLayer* l0, CLayer* l1, CLayer* l2, CLayer* l3, CLayer* l4) {
  CLayer* given[kStates] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < kStates; ++i) layerIds_[i] = layerlink::IdOf(given[i]);
}

InputPoint CInputButton::GetPosition() {
  CLayer* l = GetLayer(0);
  if (!l) return {};
  Rect r = layerlink::PlacementOf(l);
  return {r.left, r.top};
}

void CInputButton::AddAction(int list, CAction action) {
  if (ValidList(list, kLists)) lists_[list].push_back(std::move(action));
}

const CAction* CInputButton::GetAction(int k) {
  // Tested first because a reselect leaves the state at selected or selected and hovered; the next
  // line could otherwise pick that state's list.
  if (fired) return ActionAt(lists_[kReselectList], k);
  if (changed && state >= 0 && state < kStates) return ActionAt(lists_[state], k);
  return nullptr;
}

void CInputButton::SetActionText(int list, int k, const std::string& text) {
  if (ValidList(list, kLists)) SetTextAt(lists_[list], k, text);
}

void CInputButton::ClearActions() {
  for (auto& l : lists_) l.clear();
}

int CInputButton::SetState(int s) {
  // Returns changed untouched, so repeating a state within a frame does not cancel actions still
  // waiting for dispatch.
  if (s == state) return changed;
  CLayer* cur = GetLayer(state);
  CLayer* next = GetLayer(s);
  if (cur && next) {
    layerlink::HideQuietly(cur);
    layerlink::Show(next);
    // Leaving the pointer while selected runs no actions.
    changed = (state == widget::kSelectedHover && s == widget::kSelected) ? 0 : 1;
    state = s;
    return changed;
  }
  // A state without a picture is refused, except normal and disabled: a
  // disabled button without a picture of its own vanishes.
  if (s != widget::kNormal && s != widget::kDisabled) return changed;
  // A button that vanishes must leave its area to be drawn again.
  if (cur && next)
    layerlink::HideQuietly(cur);
  else if (cur)
    layerlink::Hide(cur);
  // Only normal and disabled get this far, and the state moves even when neither layer exists.
  if (next) layerlink::Show(next);
  changed = 1;
  state = s;
  return changed;
}

void CInputButton::SetHover(bool over) {
  if (state == widget::kDisabled) return;
  if (over) {
    if (state == widget::kNormal)
      SetState(widget::kHover);
    else if (state == widget::kSelected)
      SetState(widget::kSelectedHover);
  } else {
    if (state == widget::kHover)
      SetState(widget::kNormal);
    else if (state == widget::kSelectedHover)
      SetState(widget::kSelected);
  }
}

bool CInputButton::IsActivateKey(int& key) {
  if (key != 13) return false;
  // Zeroed through the reference so that widgets processed later in the same pass do not act on
  // the key too.
  key = 0;
  return true;
}

Rect CInputButton::StateRect() { return layerlink::PlacementOf(GetLayer(state)); }

bool CInputButton::Hits(InputPoint p) { return StateRect().Contains(p.x, p.y); }

void CInputButton::TrackHover(InputPoint pointer) {
  if (Hits(pointer))
    SetHover(true);
  else if (state != widget::kNormal)
    SetHover(false);
}

int CInputButton::Process(InputEvents& in) {
  fired = 0;
  if (state == widget::kDisabled || removed) return 0;
  if (IsHover()) {
    if (HitsClick(in) || IsActivateKey(in.key)) {
      in.ConsumeClick();
      // Returning here skips TrackHover. With the pointer still on the button it would go on to
      // selected and hovered at once, and list 3 would run instead of list 2.
      if (state < widget::kSelected) return SetState(widget::kSelected);
      fired = 1;
      changed = 1;
      return 1;
    }
  } else if (state >= widget::kSelected && HitsClick(in)) {
    // A click on the selected button without hover still counts as a reselect.
    in.ConsumeClick();
    // No return here: TrackHover may still enter the hovered state, but fired keeps the reselect
    // list in charge.
    fired = 1;
  }
  TrackHover(in.pointer);
  return changed;
}

// Keeps on in step with activations and ignores hover. A click takes hover (1) to selected (2) and
// sets on; a click on selected and hovered (3) goes to normal (0) and clears it. The moves 3 to 2
// and 1 to 0 count as the pointer leaving, so they reset changed and run no list.
int CInputToggleButton::SetState(int s) {
  int old = state;
  CInputButton::SetState(s);
  if (s == widget::kSelected) {
    if (old != widget::kSelectedHover)
      on = 1;
    else
      changed = 0;
  } else if (s == widget::kNormal) {
    if (old == widget::kHover) {
      changed = 0;
      return 0;
    }
    on = 0;
  }
  return changed;
}

int CInputToggleButton::Process(InputEvents& in) {
  if (state == widget::kDisabled || removed) return 0;
  if (IsHover() && (HitsClick(in) || IsActivateKey(in.key))) {
    // Decided by on, since the state also carries the hover.
    SetState(on ? widget::kNormal : widget::kSelected);
    in.ConsumeClick();
  } else {
    TrackHover(in.pointer);
  }
  return changed;
}

bool CInputARGBButton::Hits(InputPoint p) {
  CLayer* l = GetLayer(state);
  Rect r = layerlink::PlacementOf(l);
  if (!r.Contains(p.x, p.y)) return false;
  const CBmp* bmp = layerlink::ImageOf(l);
  if (!bmp || bmp->Width() != r.Width() || bmp->Height() != r.Height()) return false;
  // Screen y grows downwards while rows are stored bottom-up: with top 100 and bottom 140, y 100
  // reads row 39 and y 139 reads row 0.
  return layerlink::AlphaAtRow(*bmp, p.x - r.left, r.bottom - p.y - 1) != 0;
}

int CInputARGBButton::Process(InputEvents& in) {
  fired = 0;
  if (state == widget::kDisabled || removed) return 0;
  if (IsHover() && (HitsClick(in) || IsActivateKey(in.key))) {
    in.ConsumeClick();
    // From selected-and-hovered this goes back to selected and reports no change.
    return SetState(widget::kSelected);
  }
  TrackHover(in.pointer);
  return changed;
}

// MoveFocus puts the pointer on this point, so it should lie on an opaque pixel or Hits would not
// see it.
InputPoint CInputARGBButton::GetPosition() {
  CLayer* l = GetLayer(0);
  if (!l) return {};
  Rect r = layerlink::PlacementOf(l);
  const CBmp* bmp = layerlink::ImageOf(l);
  int w = r.Width(), h = r.Height();
  if (!bmp || bmp->Width() != w || bmp->Height() != h || w < 4 || h < 4) {
    // Too small (or no picture) to look for an opaque inner pixel.
    return {r.left + w / 2, r.top + h / 2};
  }
  // The first opaque pixel, scanning from the top right, whose four
  // neighbours are opaque too: a point well inside the shape.
  for (int a = h - 2; a >= 2; --a) {
    // The bounds keep all four neighbours inside the picture: at width 20 the scan starts at
    // column 18, whose right neighbour 19 is the last.
    for (int i = w - 2; i >= 2; --i) {
      auto opaque = [&](int col, int row) { return layerlink::AlphaAtRow(*bmp, col, row) != 0; };
      if (opaque(i, a) && opaque(i, a - 1) && opaque(i, a + 1) && opaque(i - 1, a) && opaque(i + 1, a))
        return {r.left + i, r.bottom - a - 1};
    }
  }
  // No pixel qualified, as in a shape of thin lines: falls back to column 1 of memory row 1.
  return {r.left + 1, r.bottom - 2};
}

}  // namespace sce
