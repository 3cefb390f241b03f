// Read-flag files: parse arbitrary bytes, then walk the table with offsets
// taken from the same bytes; the search must stay inside the table.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "script/ReadTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sce::CReadTable table;
  if (!table.Parse(std::span<const uint8_t>(data, size))) return 0;
  if (table.Serialize().size() > size) std::abort();
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t offset = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8;
    table.Find(offset);
    if (!table.entries.empty() && (table.cursor < 0 || size_t(table.cursor) >= table.entries.size())) std::abort();
    table.MarkRead();
    (void)table.IsRead();
  }
  return 0;
}
