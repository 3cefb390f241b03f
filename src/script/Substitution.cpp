#include "script/Substitution.h"

#include <string_view>

namespace sce {

namespace {

// Replaces every whole occurrence of name (not followed by a name byte) at or
// after from; false, text unchanged, when the result would pass the bound.
bool ReplaceName(std::string& text, size_t from, std::string_view name, std::string_view value) {
  std::string out;
  out.reserve(text.size() + value.size());
  out.append(text, 0, from);
  size_t i = from;
  while (i < text.size()) {
    size_t at = text.find(name, i);
    if (at == std::string::npos) break;
    size_t after = at + name.size();
    if (after < text.size() && IsNameByte(text[after])) {
      out.append(text, i, after - i);
    } else {
      out.append(text, i, at - i);
      out.append(value);
    }
    i = after;
  }
  out.append(text, i, std::string::npos);
  if (out.size() > kMaxSubstitutedLength) return false;
  text.swap(out);
  return true;
}

}  // namespace

bool SubstituteVars(const CVarList& list, std::string& text, bool* boundHit) {
  if (list.Empty()) return false;
  bool replaced = false;
  int count = 0;
  size_t pos = 0;
  for (size_t dollar; (dollar = text.find('$', pos)) != std::string::npos;) {
    size_t end = dollar + 1;
    while (end < text.size() && IsNameByte(text[end])) ++end;
    std::string_view name(text.data() + dollar, end - dollar);
    const char* value = list.GetString(name);
    if (!value) {
      pos = end;
      continue;
    }
    std::string nameCopy(name);
    if (count >= kMaxSubstitutions || !ReplaceName(text, dollar, nameCopy, value)) {
      if (boundHit) *boundHit = true;
      pos = end;
      continue;
    }
    ++count;
    replaced = true;
    pos = dollar;  // the value may itself hold names
  }
  return replaced;
}

}  // namespace sce
