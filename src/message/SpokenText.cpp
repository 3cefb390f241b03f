/*
 * Makes one pass over the text by byte offset, copying whole characters and stepping over escapes;
 * the offset grows on each turn, so the loop ends even on broken markup.
 */
#include "message/SpokenText.h"

#include "common/ShiftJis.h"
#include "message/Markup.h"

namespace sce {

std::string SpokenText(std::string_view text) {
  std::string out;
  size_t i = 0;
  // An escape's field that runs past the end ends the text, as it does in print.
  auto skipField = [&](int digits) {
    // Clamped to the text's end, so the loop stops there and no later substr starts past it.
    i = i + 2 + size_t(digits) <= text.size() ? i + 2 + size_t(digits) : text.size();
  };
  while (i < text.size()) {
    // A "/" as the last byte has no letter after it and is copied as a character.
    if (text[i] != '/' || i + 1 >= text.size()) {
      size_t len = CharLength(text, i);
      out.append(text.substr(i, len));
      i += len;
      continue;
    }
    switch (text[i + 1]) {
      case 'n':
        out += ' ';
        i += 2;
        break;
      case 'b':
      case 'd':
      case 'j':
        i += 2;
        break;
      case '%':
        skipField(markup::kSizeDigits);
        break;
      case 'c':
        skipField(markup::kColourDigits);
        break;
      case 'w':
        skipField(markup::kWaitDigits);
        break;
      case 'a':
        skipField(markup::kFixedWaitDigits);
        break;
      case 'r': {
        const size_t body = i + 2, close = markup::FindEscape(text, 'r', body);
        if (close == std::string_view::npos) {
          i = body;  // printed as plain text from here
          break;
        }
        // "/rX:Y/r" has the inner text "X:Y" and adds "Y"; without a colon the ruby adds nothing.
        std::string_view inner = text.substr(body, close - body);
        const size_t colon = inner.find(':');
        if (colon != std::string_view::npos) out.append(inner.substr(colon + 1));
        i = close + 2;
        break;
      }
      default: {
        // An unknown escape keeps its slash and the whole character after it, so a two-byte one is
        // not split.
        size_t len = 1 + CharLength(text, i + 1);
        out.append(text.substr(i, len));
        i += len;
      }
    }
  }
  return out;
}

}  // namespace sce
