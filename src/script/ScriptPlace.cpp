#include "script/ScriptPlace.h"

#include <algorithm>

#include "script/ScriptText.h"

namespace sce {

TextPlace LineIndex::Place(std::string_view text, size_t offset) {
  if (text.data() != data_ || text.size() != size_ || starts_.empty()) {
    data_ = text.data();
    size_ = text.size();
    starts_.assign(1, 0);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') starts_.push_back(i + 1);
  }
  offset = std::min(offset, text.size());
  auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const size_t line = size_t(after - starts_.begin());  // starts_[0] = 0, so at least 1
  // A line break is never the second byte of a pair, so counting from the
  // line's start pairs the bytes as a reader from the file's start does.
  int column = 1;
  for (size_t i = starts_[line - 1]; i < offset; ++i) {
    if (IsDoubleByteAt(text, i)) ++i;
    ++column;
  }
  return {int(line), column};
}

}  // namespace sce
