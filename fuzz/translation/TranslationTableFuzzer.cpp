// The translation table reader over arbitrary bytes (a table edited by hand
// or damaged): it never fails other than by refusing, and what it accepts
// writes back to a table that reads as the same rows. The same bytes, taken
// as a script, go through the scanner of Print and Select texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "translation/TextScan.h"
#include "translation/TranslationTable.h"

namespace {

bool SameRows(const std::vector<sce::translation::Row>& a, const std::vector<sce::translation::Row>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].script != b[i].script || a[i].offset != b[i].offset || a[i].line != b[i].line ||
        a[i].item != b[i].item || a[i].hash != b[i].hash || a[i].original != b[i].original ||
        a[i].translation != b[i].translation)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sce::translation;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<Row> rows;
  std::string error;
  if (ReadTable(bytes, "fuzz.tsv", rows, error)) {
    std::vector<Row> again;
    if (!ReadTable(WriteTable(rows), "again.tsv", again, error) || !SameRows(rows, again)) __builtin_trap();
    Overlay overlay;
    std::vector<std::string> notes;
    overlay.Add(rows, "fuzz.tsv", notes);
    // Several rows may name one place (the last translated one wins), but a
    // place is found only when some row translates it.
    for (const Row& r : rows) {
      const Shown* shown = overlay.Find(r.script, r.offset, r.item);
      if (shown && shown->sjis.empty()) __builtin_trap();
    }
  } else if (error.rfind("fuzz.tsv:", 0) != 0 || !rows.empty()) {
    __builtin_trap();  // a refusal names the file and keeps nothing
  }
  for (const FoundText& found : ScanTexts(bytes)) {
    if (found.offset < 0 || size_t(found.offset) >= size || found.line < 1 || found.sjis.empty()) __builtin_trap();
  }
  return 0;
}
