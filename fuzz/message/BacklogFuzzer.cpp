// Printed text of any bytes through the backlog: the markup stripped, the
// entry stored, and every row read back. Stripping never grows a text, every
// row inside the store reads, and the rows add up to the lines and
// separators of the entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "message/BacklogStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first byte splits the input into a text and a voice.
  size_t cut = size ? data[0] % (size + 1) : 0;
  std::string_view text = input.substr(size ? 1 : 0, cut ? cut - 1 : std::string_view::npos);
  std::string stripped = sce::StripBacklogMarkup(text);
  if (stripped.size() > text.size()) __builtin_trap();

  sce::BacklogStore store;
  for (int k = 0; k < 3; ++k) store.Add(stripped, k == 1 ? std::string(input.substr(cut)) : std::string());
  int lines = 0;
  for (int i = 0; i < store.Count(); ++i) lines += store.At(i).lines;
  if (store.RowTotal() != lines || store.Rows() != lines + store.Count()) __builtin_trap();
  std::string line, voice;
  bool hasVoice = false;
  for (int row = 0; row < store.Rows(); ++row) {
    if (!store.Line(row, line, voice, hasVoice)) __builtin_trap();
    if (line.size() > stripped.size()) __builtin_trap();
  }
  if (store.Line(store.Rows(), line, voice, hasVoice)) __builtin_trap();
  return 0;
}
