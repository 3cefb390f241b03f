/*
 * Provides bounds-checked access to widget action lists, and the leave widget's single list, which
 * is handed out only while changed is set.
 */
#include "input/Input.h"

namespace sce {

const CAction* ActionAt(const std::vector<CAction>& list, int k) {
  if (k < 0 || k >= static_cast<int>(list.size())) return nullptr;
  // Points into the list, so adding or clearing actions can invalidate it.
  return &list[k];
}

void SetTextAt(std::vector<CAction>& list, int k, const std::string& text) {
  if (k < 0 || k >= static_cast<int>(list.size())) return;
  list[k].text = text;
}

void CInputKillFocus::AddAction(int, CAction action) { actions_.push_back(std::move(action)); }

const CAction* CInputKillFocus::GetAction(int k) { return changed ? ActionAt(actions_, k) : nullptr; }

void CInputKillFocus::SetActionText(int, int k, const std::string& text) { SetTextAt(actions_, k, text); }

}  // namespace sce
