#pragma once
// The text stream's memory of the choice on offer: the variable the choice
// sets and the texts, so that the one taken can be written when it is.
#include <string>
#include <vector>

namespace sce {

struct TextStreamState {
  bool choicePending = false;
  std::string target;              // the choice's variable (Shift-JIS), as the script named it
  std::vector<std::string> texts;  // UTF-8
};

}  // namespace sce
