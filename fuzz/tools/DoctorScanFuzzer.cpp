// Arbitrary bytes through the doctor's scanner of a script: it must neither
// crash nor read outside the text, and every finding names a line of it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../../tools/scetool/DoctorScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sce::tool::ScriptScan scan = sce::tool::ScanScript(text);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  for (const auto& f : scan.findings)
    if (f.line < 1 || f.line > lines) std::abort();
  return 0;
}
