// Outside text the platform layer reads: the headless input script, key names,
// game paths and Shift-JIS strings. Beyond not crashing, the conversions keep
// their promise: a normalized path normalizes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string error;
  auto script = sce::InputScript::Parse(text, error);
  if (!script && error.empty()) std::abort();  // a refusal always says why
  sce::VirtualKeyFromName(text);

  std::string norm = sce::FileSystem::Normalize(text);
  if (sce::FileSystem::Normalize(norm) != norm) std::abort();
  if (norm.empty()) std::abort();

  std::string utf8 = sce::SjisToUtf8(text);
  sce::Utf8ToSjis(text);
  sce::Utf8ToSjis(utf8);
  sce::SjisToCodePoints(text);
  if (size > 0 && size <= 2) sce::SjisCharToCodePoint(text);
  return 0;
}
