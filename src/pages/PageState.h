#pragma once
// State the pages subsystem keeps inside the engine: the page shown, the
// stack of pages to return to, the "just built" mark that makes the player's
// keys wait for the next iteration, and the argument of the next title call.
// Other subsystems read it through the engine's named operations (Page,
// PageBelow, PageJustBuilt), never through these fields.

#include "pages/ExtrasState.h"

namespace sce {

// Page numbers.
namespace page {
constexpr int kNone = 0, kTitle = 1, kGame = 2, kConfig = 3, kSave = 4, kLoad = 5, kBacklog = 6, kGallery = 7,
              kRecollection = 8, kMusicRoom = 9, kNoBuilder = 10, kSystemMenu = 11;
}

class PageState {
 public:
  static constexpr int kStackSize = 5;

  int Current() const { return current_; }
  void SetCurrent(int p) { current_ = p; }

  int Depth() const { return depth_; }
  int At(int i) const { return i >= 0 && i < kStackSize ? stack_[i] : page::kNone; }
  // The page a return goes back to: the top of the stack, or 0 when it is empty.
  int Below() const { return depth_ > 0 ? stack_[depth_ - 1] : page::kNone; }
  // Records the page being left on top of the stack and, with push, keeps it
  // there. A push onto a full stack forgets the oldest entry instead of
  // growing; it returns false so that the caller can report the page error.
  bool Record(int left, bool push) {
    stack_[depth_] = left;
    if (!push) return true;
    if (depth_ + 1 < kStackSize) {
      ++depth_;
      return true;
    }
    for (int i = 0; i + 1 < kStackSize; ++i) stack_[i] = stack_[i + 1];
    return false;
  }
  // The page under the top: depth -= 1, and the page found there.
  int Pop() { return depth_ > 0 ? stack_[--depth_] : page::kNone; }
  // Drops n entries (at most the whole stack).
  void Drop(int n) { depth_ = n >= depth_ ? 0 : depth_ - (n < 0 ? 0 : n); }
  void ClearStack() { depth_ = 0; }

  bool JustBuilt() const { return justBuilt_ != 0; }
  void MarkBuilt() { justBuilt_ = 1; }
  void ClearBuilt() { justBuilt_ = 0; }

  // What the next "Title" call finds in $IsTitle: 1 after a confirmed return to the title, else 0.
  int TitleArgument() const { return titleArgument_; }
  void SetTitleArgument(int v) { titleArgument_ = v; }

  ExtrasState extras;  // the gallery's, recollection's and second title's tables

 private:
  int current_ = page::kNone;
  int stack_[kStackSize] = {};
  int depth_ = 0;
  int justBuilt_ = 0;
  int titleArgument_ = 0;
};

}  // namespace sce
