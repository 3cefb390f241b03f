#pragma once
// Line breaks for translated text. The game's own texts break only where
// their "/n" escapes stand; a translation into a language whose words are
// longer than the original's lines gets breaks inside the message area: at
// spaces, and inside a word only when the word alone is wider than a line.
// Widths come from the layout of the printed text itself, so every escape
// (sizes, bold, ruby) is measured as it will be drawn.
#include <string>
#include <string_view>

#include "message/PrintLayout.h"

namespace sce {

class FontService;

// The text with "/n" put in place of the spaces (or between the characters)
// where a line would pass rightLimit (screen x). Existing "/n" escapes stay;
// a ruby is never split. startX, startY: where the text begins (a joined text
// continues a line).
std::string WrapToWidth(FontService& fonts, std::string_view text, const PrintParams& params, int startX, int startY,
                        int rightLimit);

}  // namespace sce
