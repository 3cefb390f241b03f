#pragma once
// The layout of one printed message: the markup is walked once, every run of
// text between two escapes is rendered with a text layer and blended into the
// off-screen text-only layer, and the rectangle of every glyph is kept in
// reveal order. Nothing here touches the screen or the engine, so the layout
// is tested and measured on its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Rect.h"

namespace sce {

class CLayer;
class FontService;

struct PrintParams {
  int x = 0, y = 0;  // where every line starts, in screen pixels ($Print_x, $Print_y)
  int fontSize = 24;
  int lineSpacing = 0;  // extra pixels between lines ($Print_lfsp)
  int style = 0;        // style bits of the text's start ($Print_sw)
  std::string face;     // Shift-JIS face name
  uint32_t colour = 0;  // the base colour (platform colour value 0x00BBGGRR)
  // 0: lines break only at "/n", the game's own rule. Otherwise a line that
  // would pass this screen x goes on at the next line (the player's larger
  // text, which the game's line breaks were not made for).
  int wrapRight = 0;
};

struct PrintLayout {
  std::vector<Rect> rects;         // one per revealed unit, in the target's picture coordinates
  int penX = 0, penY = 0;          // where the text stopped (screen)
  int vOffset = 0;                 // the vertical offset of the last line
  int perCharMs = -1;              // "/w": the reveal time per character, -1 when not given
  int fixedWaitMs = -1;            // "/a": the wait after the text, -1 when not given
  bool join = false;               // "/j": the next message continues this one
  bool rubyError = false;          // a ruby without its closing escape
  std::vector<std::string> notes;  // what was bounded or dropped, for the diagnostics (UTF-8)
};

// The longest run of text between two escapes that is drawn in one piece;
// longer runs are drawn in pieces.
constexpr size_t kMaxRun = 239;

// The player's text size: params with the font size and line spacing times
// scale, wrapping inside area (the message layer on the screen, with the
// text's left inset kept on the right, and never past maxRight). When the
// text laid out so does not fit the area's height the scale steps down
// towards 1.0, where params are given back as they are.
PrintParams FitTextScale(FontService& fonts, std::string_view text, const PrintParams& params, double scale,
                         int startX, int startY, const Rect& area, int maxRight);

// Lays the text out from (startX, startY) and draws it into target, whose
// picture lies at (originX, originY) on the screen. target may be null: the
// layout is then only measured.
PrintLayout LayOutText(FontService& fonts, std::string_view text, const PrintParams& params, int startX, int startY,
                       CLayer* target, int originX, int originY);

}  // namespace sce
