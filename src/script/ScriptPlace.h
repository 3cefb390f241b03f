#pragma once
// Where a byte of a script's text stands as its author sees it: line and
// column, both from 1, a double-byte character being one column. The line
// starts are found once per text, so that a trace of every statement does not
// rescan the file each time.
#include <cstddef>
#include <string_view>
#include <vector>

namespace sce {

struct TextPlace {
  int line = 1;
  int column = 1;
};

class LineIndex {
 public:
  // The place of text[offset] (an offset past the end counts as the end).
  TextPlace Place(std::string_view text, size_t offset);

 private:
  // The index belongs to one text: rebuilt when another one is asked about.
  const char* data_ = nullptr;
  size_t size_ = 0;
  std::vector<size_t> starts_;  // offset of each line's first byte
};

}  // namespace sce
