#pragma once
// Text helpers of the script language. Script text is Shift-JIS; every scanner
// here keeps a double-byte pair together so that its second byte (which may be
// '{', '}', '\\' or a letter) is never taken for syntax.
#include <cstdint>
#include <string>
#include <string_view>

namespace sce {

// A lead byte (0x81-0x9F, 0xE0-0xFC) followed by a trail byte (0x40-0x7E, 0x80-0xFC).
constexpr bool IsDoubleBytePair(uint8_t lead, uint8_t trail) {
  return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
         ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
}
// The pair test at text[i] (a NUL or the end of text is never a trail byte).
inline bool IsDoubleByteAt(std::string_view text, size_t i) {
  return i + 1 < text.size() && IsDoubleBytePair(uint8_t(text[i]), uint8_t(text[i + 1]));
}

// A blank is a byte below '!' taken as a signed 8-bit number: control
// characters, the space and every byte with the high bit set.
constexpr bool IsBlank(char c) { return static_cast<signed char>(c) < 0x21; }

// The eleven bytes "+-*/%=&|<>!".
constexpr bool IsOperatorChar(char c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '=':
    case '&':
    case '|':
    case '<':
    case '>':
    case '!':
      return true;
    default:
      return false;
  }
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only decimal digits and operator characters (true for the empty text).
bool IsNumericText(std::string_view text);
// Only decimal digits (true for the empty text).
bool IsAllDigits(std::string_view text);

// Removes blanks in place; double-byte characters stay, and text in double
// quotes stays without its quotes.
void StripBlanks(std::string& text);
std::string Stripped(std::string_view text);

// Replaces every occurrence of pattern in text by replacement.
void ReplaceText(std::string_view pattern, std::string_view replacement, std::string& text);
// Offset of the first occurrence of pattern at a character boundary at or
// after from, or -1.
int FindText(std::string_view text, std::string_view pattern, size_t from = 0);
// Characters in text; a double-byte pair counts as one.
int CountChars(std::string_view text);

// The leading integer of text as the C library reads it: blanks, an optional
// sign, decimal digits; saturates at the 32-bit limits; 0 when there is none.
int32_t LeadingInt(std::string_view text);
std::string IntText(int32_t value);

// Name comparison without regard to the case of Latin letters, ASCII and
// full-width; other double-byte characters compare exactly.
bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with the letters EqualsNoCase ignores the case of folded: two texts
// are equal without regard to case exactly when their folded forms are equal.
std::string FoldCase(std::string_view text);

}  // namespace sce
