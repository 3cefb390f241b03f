/*
 * Applies the script's widget commands to the input list: deletion, bulk state changes and bar
 * moves. Deleting removes the layers and releases the widget but erases no list entry, so indexes
 * stay valid while the loops here run.
 */
#include "input/WidgetCommands.h"

#include <algorithm>

#include "input/InputBar.h"
#include "input/InputList.h"
#include "input/LayerLink.h"

namespace sce {

void RemoveWidgetAndLayers(CInputList& list, CScreen* screen, int index) {
  CInput* w = list.At(index);
  if (!w) return;
  for (int i = 0; i < w->GetLayerCount(); ++i) {
    if (CLayer* l = w->GetLayer(i)) layerlink::Remove(screen, layerlink::IdOf(l));
  }
  // Must follow the loop, since a released button has forgotten the ids by which GetLayer finds
  // its layers.
  w->Release(1);
}

void DeleteInputs(CInputList& list, CScreen* screen, const std::vector<int>& ids) {
  for (int id : ids) {
    int index = list.IndexOfId(id);
    if (index < 0) return;
    if (list.At(index)->removed) continue;
    RemoveWidgetAndLayers(list, screen, index);
  }
}

void ReleaseWidgetsFrom(CInputList& list, CScreen* screen, int firstId) {
  for (int i = list.Count() - 1; i >= 0; --i) {
    CInput* w = list.At(i);
    if (w->id >= firstId && !w->removed) RemoveWidgetAndLayers(list, screen, i);
  }
}

void UnHookInputs(CInputList& list, CScreen* screen) { ReleaseWidgetsFrom(list, screen, 3); }

void SetButtonStatus(CInputList& list, int state, int except, int first, int end, bool quiet) {
  // Walks the widgets rather than the id range, so a huge range costs nothing;
  // per id only the first widget with it counts, in ascending id order as the
  // list keeps them.
  std::vector<CInput*> hit;
  for (int i = 0; i < list.Count(); ++i) {
    CInput* w = list.At(i);
    // With first 10, end 13 and except 11, ids 10 and 12 pass.
    if (w->id < first || w->id >= end || w->id == except || list.IndexOfId(w->id) != i) continue;
    hit.push_back(w);
  }
  std::stable_sort(hit.begin(), hit.end(), [](const CInput* a, const CInput* b) { return a->id < b->id; });
  for (CInput* w : hit) {
    if (w->IsDisabled()) continue;
    w->SetState(state);
    // GetAction hands out a state's list only while changed is set, so clearing it silences the
    // new state.
    if (quiet) w->changed = 0;
  }
}

void MoveBar(CInputList& list, int buttonId, int barId, int steps) {
  CInput* target = list.FindId(barId);
  if (!target) return;
  if (CInput* button = list.FindId(buttonId)) button->SetState(widget::kNormal);
  // Null when the target is another kind of widget; the button has been reset by then all the
  // same.
  auto* bar = dynamic_cast<CInputBar*>(target);
  if (!bar) return;
  // Summed in 64 bits so a huge step count cannot overflow. With value 5 and maximum 20, -18 gives
  // -13 and becomes 0, while 18 gives 23 and becomes 20.
  long long sum = static_cast<long long>(bar->value) + steps;
  int v = sum <= 0 ? 0 : (sum > bar->maximum ? bar->maximum : static_cast<int>(sum));
  if (v != bar->value) bar->MoveBy(bar->ValueToOffset(v));
}

}  // namespace sce
