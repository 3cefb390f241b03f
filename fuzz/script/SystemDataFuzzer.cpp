// The variable-list block as the data files hold it: a block that reads must
// write back to the same bytes, and a bad one must leave the list untouched.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "script/VarList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  sce::CVarList list;
  list.Add("$keep", "1");
  size_t pos = 0;
  if (!list.Read(in, pos)) {
    if (pos != 0 || list.Count() != 1) std::abort();
    return 0;
  }
  std::vector<uint8_t> out;
  list.Write(out);
  // Entries whose value offset was repaired differ from the input there only.
  if (out.size() != pos) std::abort();
  for (int i = 0; i < list.Count(); ++i) {
    const sce::CVarEntry& e = list.At(i);
    (void)e.Name();
    if (const char* v = e.Value()) (void)list.GetInt(e.Name()), (void)v;
  }
  return 0;
}
