/*
 * Locates slash escapes in Shift-JIS text and converts their fixed-width digit fields to sizes,
 * numbers and colours. LineHeight combines these helpers to look ahead over one line before it is
 * drawn. No state is kept between calls.
 */
#include "message/Markup.h"

#include "common/ShiftJis.h"

namespace sce::markup {

int PercentSize(int percent, int baseSize) {
  // The format's own constant is the float 0.01 (0.0099999998), multiplied
  // out at double precision: 100 percent of 24 comes to 23.99999995, so 23.
  const double scale = double(0.01f);
  return static_cast<int>(double(percent) * scale * double(baseSize));
}

size_t FindEscape(std::string_view text, char letter, size_t from) {
  for (size_t i = from; i < text.size(); i += CharLength(text, i)) {
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == letter) return i;
  }
  return std::string_view::npos;
}

int LineHeight(std::string_view rest, int baseSize) {
  int height = baseSize;
  const size_t newline = FindEscape(rest, 'n');
  const size_t size = FindEscape(rest, '%');
  // npos is the largest size_t, so without a "/n" a size found anywhere counts. A field cut off by
  // the end of the text is ignored. With base 24, "/%150" gives 35, but a ruby on the same line
  // raises that to 36.
  if (size != std::string_view::npos && size < newline && size + 2 + kSizeDigits <= rest.size()) {
    int s = PercentSize(DecimalField(rest.substr(size + 2, kSizeDigits)), baseSize);
    if (s > height) height = s;
  }
  const size_t ruby = FindEscape(rest, 'r');
  if (ruby != std::string_view::npos && ruby < newline && baseSize + 12 > height) height = baseSize + 12;
  return height;
}

int DecimalField(std::string_view digits) {
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

unsigned ColourField(std::string_view digits) {
  if (digits.size() != size_t(kColourDigits)) return 0;
  unsigned rgb = 0;
  for (char c : digits) {
    unsigned d;
    if (c >= '0' && c <= '9')
      d = unsigned(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = unsigned(c - 'A' + 10);
    else
      return 0;
    rgb = rgb << 4 | d;
  }
  // Swaps the red and blue bytes: FF8000 becomes 0x0080FF.
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

}  // namespace sce::markup
