#pragma once
// What the backlog keeps inside the engine: the store of past messages and
// the top row last drawn on the backlog page.
#include "message/BacklogStore.h"

namespace sce {

struct BacklogState {
  BacklogStore store;
  int top = -1;  // the top row last drawn by DrawBackText; -1 when nothing is drawn yet
};

}  // namespace sce
