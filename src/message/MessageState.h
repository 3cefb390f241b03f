#pragma once
// State the message subsystem keeps inside the engine.
#include <string>

#include "message/BacklogState.h"
#include "message/ChoiceState.h"
#include "message/TextStreamState.h"
#include "translation/TranslationTable.h"

namespace sce {

// What waits for the player before the script goes on.
namespace wait {
constexpr int kNone = 0, kMessage = 1, kChoice = 2;
}

// The left edge of the message window's three buttons (skip, auto, hide) on the screen.
constexpr int kWindowButtonsX = 747;
constexpr int kWindowButtonsGap = 4;  // text that wraps stays this far left of them

struct MessageState {
  int waitStatus = wait::kNone;  // a wait:: value; scripts may set any number (SetStatus)
  // A joined message ("/j"): 0 none, 1 the previous text asked the next one to
  // continue it, 2 a loaded game brought the chain's earlier text back.
  int joinFlag = 0;
  int joinX = 0, joinY = 0;  // where the next joined text continues (screen)
  std::string joinText;      // the chain's text so far, without its "/j" escapes
  // The window shown as far as the player (0) and the script (1) are concerned.
  int windowShown[2] = {1, 1};
  BacklogState backlog;
  ChoiceState choice;
  TextStreamState stream;
  translation::Overlay translation;  // the texts shown instead of the scripts' own
};

}  // namespace sce
