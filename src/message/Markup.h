#pragma once
// The inline markup of printed text: a slash and a letter, some letters
// followed by a fixed number of digits. These helpers read the escapes; the
// layout (PrintLayout) applies them.
#include <string_view>

namespace sce::markup {

// The fixed widths of the escape fields.
constexpr int kSizeDigits = 3, kColourDigits = 6, kWaitDigits = 3, kFixedWaitDigits = 6;

// "/%" with p percent of the base size: p * 0.01 * base truncated, with the
// single-precision 0.01, so 100 percent of 24 is 23.
int PercentSize(int percent, int baseSize);

// The height of the line that starts at the beginning of rest: the base size,
// raised to the size of the first "/%" when it comes before the first "/n",
// and to base + 12 when a ruby starts before the first "/n".
int LineHeight(std::string_view rest, int baseSize);

// The number the digits of a field start with (reading stops at the first
// byte that is no digit, as a C conversion of the field does).
int DecimalField(std::string_view digits);

// Six hexadecimal digits RRGGBB as a platform colour value 0x00BBGGRR; any
// other byte among them makes the colour 0.
unsigned ColourField(std::string_view digits);

// Where the next "/<letter>" escape starts at or after from, or npos. A slash
// is never the second byte of a double-byte character, but the letter can be,
// so the search walks characters.
size_t FindEscape(std::string_view text, char letter, size_t from = 0);

}  // namespace sce::markup
