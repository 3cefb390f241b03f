#pragma once
// Conversion between the engine's Shift-JIS text and Unicode, through iconv's
// CP932 table (the Microsoft mapping, so every byte string of the game round-trips).
#include <string>
#include <string_view>
#include <vector>

namespace sce {

// Shift-JIS to UTF-8. Bytes that do not decode become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// UTF-8 to Shift-JIS. Characters without a CP932 form become '?'.
std::string Utf8ToSjis(std::string_view utf8);
// One code point per character (a double-byte pair is one character); U+FFFD for undecodable ones.
std::vector<char32_t> SjisToCodePoints(std::string_view sjis);
// Code point of one character given as its bytes (1 or 2 bytes); U+FFFD when undecodable.
char32_t SjisCharToCodePoint(std::string_view oneChar);

}  // namespace sce
