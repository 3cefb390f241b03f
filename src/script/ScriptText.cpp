/*
 * Searches, strips, compares and converts script text held as plain bytes. Where a trail byte
 * could pass for syntax or a letter, the loops test for a double-byte pair first and step over
 * both bytes. The functions share no state, so they can be called in any order.
 */
#include "script/ScriptText.h"

#include <charconv>
#include <climits>

namespace sce {

bool IsNumericText(std::string_view text) {
  for (char c : text)
    if (!IsDigit(c) && !IsOperatorChar(c)) return false;
  return true;
}

bool IsAllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// Compacts in place: out never passes i, so no unread byte is overwritten. The pair test must come
// before the blank test, which would drop a lead byte as a blank. An unclosed quote runs to the
// end of the text. For example, a "b c" d becomes ab cd.
void StripBlanks(std::string& text) {
  size_t out = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    if (IsDoubleByteAt(text, i)) {
      text[out++] = text[i++];
      text[out++] = text[i++];
    } else if (text[i] == '"') {
      ++i;
      while (i < n && text[i] != '"') text[out++] = text[i++];
      if (i < n) ++i;
    } else if (!IsBlank(text[i])) {
      text[out++] = text[i++];
    } else {
      ++i;
    }
  }
  text.resize(out);
}

std::string Stripped(std::string_view text) {
  std::string s(text);
  StripBlanks(s);
  return s;
}

void ReplaceText(std::string_view pattern, std::string_view replacement, std::string& text) {
  if (pattern.empty()) return;
  std::string out;
  size_t from = 0;
  for (int at; (at = FindText(text, pattern, from)) >= 0;) {
    out.append(text, from, size_t(at) - from);
    out.append(replacement);
    // The search goes on in the old text, so a replacement that contains the pattern is not
    // replaced again.
    from = size_t(at) + pattern.size();
  }
  // A match of a non-empty pattern leaves from above 0, so 0 means nothing was found and text
  // stays as it is.
  if (from == 0) return;
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

int FindText(std::string_view text, std::string_view pattern, size_t from) {
  if (pattern.empty()) return from <= text.size() ? int(from) : -1;
  // Pairs are counted from the given offset, so it must not point at a trail byte.
  for (size_t i = from; i + pattern.size() <= text.size(); i += IsDoubleByteAt(text, i) ? 2 : 1) {
    if (text.compare(i, pattern.size(), pattern) == 0) return int(i);
  }
  return -1;
}

int CountChars(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); i += IsDoubleByteAt(text, i) ? 2 : 1) ++count;
  return count;
}

int32_t LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamped at each digit so that a long number cannot overflow 64 bits. The limit is one above
    // INT_MAX because -2147483648 must still come out exactly.
    if (value > int64_t(INT_MAX) + 1) {
      value = int64_t(INT_MAX) + 1;
    }
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int32_t(value);
}

std::string IntText(int32_t value) {
  char buf[16];
  // The longest result, -2147483648, takes 11 of the 16 bytes; to_chars writes no NUL, hence the
  // end pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {
constexpr char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
// Full-width Latin capitals (0x8260-0x8279) fold to their small letters (0x8281-0x829A).
constexpr uint8_t FoldTrail(char lead, char t) {
  uint8_t u = uint8_t(t);
  return (uint8_t(lead) == 0x82 && u >= 0x60 && u <= 0x79) ? uint8_t(u + 0x21) : u;
}
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsDoubleByteAt(a, i)) {
      // Equal sizes keep b[i + 1] in range, and the lead bytes must match exactly before the
      // folded trails count.
      if (a[i] != b[i] || FoldTrail(a[i], a[i + 1]) != FoldTrail(b[i], b[i + 1])) return false;
      ++i;
    } else if (Fold(a[i]) != Fold(b[i])) {
      return false;
    }
  }
  return true;
}

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsDoubleByteAt(out, i)) {
      out[i + 1] = char(FoldTrail(out[i], out[i + 1]));
      ++i;
    } else {
      out[i] = Fold(out[i]);
    }
  }
  return out;
}

}  // namespace sce
