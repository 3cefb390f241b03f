#pragma once
// State the input subsystem keeps inside the engine: the widget list.
#include "input/InputList.h"

namespace sce {

struct InputState {
  CInputList list;
};

}  // namespace sce
