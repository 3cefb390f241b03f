/*
 * Runs a scroll or volume bar: Process handles keys, dragging, track clicks and hovering in that
 * order, and movement goes through MoveBy, which places both thumbs and derives the value from the
 * new position. The changed flag opens the action lists to GetAction, and moved selects the moved
 * list instead of the one for the current state. Setup must come first, since the track, the
 * travel and the axis all come from it.
 */
#include "input/InputBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/surface/Bmp.h"
#include "input/LayerLink.h"

namespace sce {

void CInputBar::Release(int) {
  // The flag is ignored: any argument, 0 included, marks the bar removed, and Process then does
  // nothing.
  thumbIds_.fill(-1);
  removed = 1;
}

void CInputBar::AddAction(int list, CAction action) {
  if (list >= 0 && list < kLists) lists_[list].push_back(std::move(action));
}

const CAction* CInputBar::GetAction(int k) {
  if (!changed) return nullptr;
  // The bound variable's line takes index 0 and shifts the bar's own moved actions by one, so k =
  // 3 reads entry 2 of the list.
  if (moved && !bound_.empty()) return k == 0 ? &boundAction_ : ActionAt(lists_[kMovedList], k - 1);
  if (moved) return ActionAt(lists_[kMovedList], k);
  if (state < 0 || state >= kThumbs) return nullptr;
  return ActionAt(lists_[state], k);
}

void CInputBar::SetActionText(int list, int k, const std::string& text) {
  if (list >= 0 && list < kLists) SetTextAt(lists_[list], k, text);
}

void CInputBar::ClearActions() {
  for (auto& l : lists_) l.clear();
}

CLayer* CInputBar::GetLayer(int i) {
  if (i < 0 || i >= kThumbs) return nullptr;
  return layerlink::Find(screen_, thumbIds_[i]);
}

void CInputBar::Setup(CLayer* thumb0, CLayer* thumb1, const Rect& trackRect, int maximumValue) {
  thumbIds_ = {layerlink::IdOf(thumb0), layerlink::IdOf(thumb1)};
  track = trackRect;
  int thumbW = 0, thumbH = 0;
  if (const CBmp* bmp = layerlink::ImageOf(thumb0)) {
    thumbW = bmp->Width();
    thumbH = bmp->Height();
  }
  rangeX = track.Width() - thumbW;
  rangeY = track.Height() - thumbH;
  // The axis with the longer travel wins, and a tie is horizontal. A 200 x 20 track with a 10 x 20
  // thumb has ranges 190 and 0, so it is horizontal.
  vertical = rangeX < rangeY ? 1 : 0;
  maximum = maximumValue;
}

void CInputBar::Bind(const std::string& variable) {
  bound_ = variable;
  boundAction_ = CAction::ScriptLine("ChangeSoundVol(" + bound_ + "," + std::to_string(value) + ")");
}

// The result is relative to where the thumb is now, as MoveBy expects. With maximum 100, range 190
// and the thumb at the track's start, value 50 gives 95. A maximum of 0 counts as the start of the
// track.
int CInputBar::ValueToOffset(int v) {
  long double f = maximum != 0 ? static_cast<long double>(v) / maximum : 0.0L;
  int range = vertical ? rangeY : rangeX;
  int start = vertical ? track.top : track.left;
  return static_cast<int>(f * range + 0.5L) + start - ThumbStart();
}

Rect CInputBar::ThumbRect() {
  CLayer* l = GetLayer(state);
  // A state without a picture, such as disabled, uses thumb 0, which lies at the same place.
  if (!l) l = GetLayer(0);
  return layerlink::PlacementOf(l);
}

int CInputBar::SetState(int s) {
  // Bars have a picture for states 0 and 1 only.
  if (s == state || s < 0 || s >= kThumbs || state < 0 || state >= kThumbs) return changed;
  CLayer* cur = GetLayer(state);
  CLayer* next = GetLayer(s);
  // Both layers must exist before either is touched; otherwise the current thumb could be hidden
  // with nothing to replace it.
  if (!cur || !next) return changed;
  layerlink::HideQuietly(cur);
  layerlink::Show(next);
  state = s;
  changed = 1;
  return 1;
}

// Moves the thumb as a side effect and returns false in every case: a key that is used is set to
// 0, but it does not activate the bar.
bool CInputBar::IsActivateKey(int& key) {
  if (!IsHover()) return false;
  if (key == 37 || key == 109) {
    MoveBy(-kKeyStep);
    key = 0;
  } else if (key == 39 || key == 107) {
    MoveBy(kKeyStep);
    key = 0;
  }
  return false;
}

int CInputBar::MoveBy(int d) {
  CLayer* cur = GetLayer(state);
  if (!cur) cur = GetLayer(0);
  if (!cur) {
    moved = 0;
    return 0;
  }
  Rect t = layerlink::PlacementOf(cur);
  int p = vertical ? t.top : t.left;
  int s = vertical ? track.top : track.left;
  int r = vertical ? rangeY : rangeX;
  // The step is shortened to end exactly at the limit: with start 20, range 190 and the thumb at
  // 205, a step of 10 becomes 5.
  if (d > 0 && p + d > s + r) d = s + r - p;
  if (d < 0 && p + d < s) d = s - p;
  if (d == 0) {
    moved = 0;
    return 0;
  }
  Rect n = vertical ? t.Offset(0, d) : t.Offset(d, 0);
  // Both the old and the new place are marked dirty, since the thumb has to vanish from one and
  // appear in the other.
  layerlink::AddDirty(cur, t);
  layerlink::MoveTo(cur, n.left, n.top);
  layerlink::AddDirty(cur, n);
  for (int i = 0; i < kThumbs; ++i) {
    CLayer* other = GetLayer(i);
    if (other && other != cur) layerlink::MoveTo(other, n.left, n.top);
  }
  int pNew = vertical ? n.top : n.left;
  // Rounds to the nearest value: 95 pixels along a range of 190 with maximum 100 gives 50.
  if (r > 0) {
    long double f = static_cast<long double>(static_cast<float>(pNew - s)) / r;
    value = static_cast<int>(f * maximum + 0.5L);
  } else {
    value = 0;
  }
  if (!bound_.empty()) boundAction_.text = "ChangeSoundVol(" + bound_ + "," + std::to_string(value) + ")";
  moved = 1;
  return 1;
}

int CInputBar::Process(InputEvents& in) {
  if (state == widget::kDisabled || removed) return 0;
  IsActivateKey(in.key);
  Rect t = ThumbRect();
  // A cleared changed flag means the last move's actions are done with, so moved must not select
  // their list again.
  if (!changed) moved = 0;
  int q = vertical ? in.pointer.y : in.pointer.x;
  int& anchor = vertical ? anchorY : anchorX;
  if (t.Contains(in.pointer.x, in.pointer.y) && in.leftDown && anchor == 0) {
    anchor = q;  // a drag starts
    return 0;
  }
  if (anchor != 0) {
    if (vertical) {
      if (!in.leftDown) {
        // A movement in the frame of the release is not applied.
        anchor = 0;
        changed = 0;
        return 0;
      }
      if (q != anchor) {
        int m = MoveBy(q - anchor);
        // The anchor follows the pointer, not the thumb, so after overshooting the end of the
        // track the thumb moves back as soon as the pointer turns round.
        anchor = q;
        changed |= m;
        return changed;
      }
    } else {
      // Movement is tested before the button here, unlike in the vertical branch, so movement in
      // the frame of the release still counts.
      if (q != anchor) {
        int m = MoveBy(q - anchor);
        anchor = q;
        changed |= m;
        return changed;
      }
      if (!in.leftDown) {
        anchor = 0;
        return changed;
      }
    }
  }
  if (in.HasClick() && track.Contains(in.click.x, in.click.y)) {
    // A click on the track beside the thumb pages towards it; the click stays
    // pending for whoever lies below.
    int c = vertical ? in.click.y : in.click.x;
    int start = vertical ? t.top : t.left;
    int end = vertical ? t.bottom : t.right;
    // A click on the thumb itself, from start up to but not including end, moves nothing.
    if (c < start)
      changed |= MoveBy(-kPageStep);
    else if (c >= end)
      changed |= MoveBy(kPageStep);
    return changed;
  }
  if (track.Contains(in.pointer.x, in.pointer.y))
    SetHover(true);
  else if (state != widget::kNormal)
    SetHover(false);
  return changed;
}

// Being virtual, this also serves the key, drag and click moves made by the base class. The old
// value is saved first because the base call overwrites it.
int CInputTextBar::MoveBy(int d) {
  int old = value;
  int m = CInputBar::MoveBy(d);
  if (m && !lists_[kMovedList].empty()) {
    char line[64];
    // The last number is the count of lines left below, at most 19: with maximum 100, value 90
    // gives 10 and value 50 gives 19.
    std::snprintf(line, sizeof line, "DrawBackText(%d,%d,%d)", old, value, std::min(maximum - value, kPageLines));
    lists_[kMovedList][0].text = line;
    changed = 1;
  }
  return m;
}

}  // namespace sce
