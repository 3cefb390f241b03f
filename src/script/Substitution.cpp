#include "script/Substitution.h"

#include <string_view>

namespace sce {

namespace {

bool WholeNameAt(const std::string& text, size_t at, size_t length) {
  size_t after = at + length;
  return after >= text.size() || !IsNameByte(text[after]);
}

// Replaces every whole occurrence of name (not followed by a name byte) at or
// after from; false, text unchanged, when the result would pass the bound.
// The result's length is counted before anything is built, so a refusal
// costs one scan of the text, not the building of a text far past the bound.
bool ReplaceName(std::string& text, size_t from, std::string_view name, std::string_view value) {
  size_t occurrences = 0;
  for (size_t at = text.find(name, from); at != std::string::npos; at = text.find(name, at + name.size()))
    if (WholeNameAt(text, at, name.size())) ++occurrences;
  size_t length = text.size() - occurrences * name.size();
  if (!value.empty() && occurrences > kMaxSubstitutedLength / value.size()) return false;
  length += occurrences * value.size();
  if (length > kMaxSubstitutedLength) return false;
  std::string out;
  out.reserve(length);
  out.append(text, 0, from);
  size_t i = from;
  for (size_t at; (at = text.find(name, i)) != std::string::npos;) {
    size_t after = at + name.size();
    if (WholeNameAt(text, at, name.size())) {
      out.append(text, i, at - i);
      out.append(value);
    } else {
      out.append(text, i, after - i);
    }
    i = after;
  }
  out.append(text, i, std::string::npos);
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
    // At a bound the text stays as far as it got. Searching on would retry
    // the refused name at each of its later copies, each time over the whole
    // text, which made one statement take minutes.
    if (count >= kMaxSubstitutions || !ReplaceName(text, dollar, nameCopy, value)) {
      if (boundHit) *boundHit = true;
      break;
    }
    ++count;
    replaced = true;
    pos = dollar;  // the value may itself hold names
  }
  return replaced;
}

}  // namespace sce
