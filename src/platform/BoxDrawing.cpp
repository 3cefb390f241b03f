/*
 * Paints modal boxes in software into a byte frame owned by the caller. DarkenedBackdrop gives the
 * frame its full size, which the fill, border and text functions rely on, since they index into it
 * without resizing. WrapBoxLines cuts a message into lines, and BoxText draws a single line
 * because it does not act on line breaks itself. Pixel access goes through one helper that turns
 * top-down coordinates into the bottom-up rows.
 */
#include "platform/BoxDrawing.h"

#include "common/ShiftJis.h"

namespace sce {
namespace {

// Level 64 would give 256, one too many for a byte, so it becomes 255; level 63 gives 252.
int CoverageToAlpha(int level) { return level >= 64 ? 255 : level * 4; }

// The frame is 800 x 600, bottom-up, blue green red alpha.
uint8_t* PixelAt(std::vector<uint8_t>& f, int x, int y) {
  // Row 0 is the last one in memory: (0, 0) lies at byte 599 * 800 * 4. There is no range check,
  // so callers clip first.
  return f.data() + (static_cast<size_t>(kScreenHeight - 1 - y) * kScreenWidth + x) * 4;
}

}  // namespace

void BoxFill(std::vector<uint8_t>& f, Rect r, uint32_t rgb) {
  r = r.Intersect(kScreenRect);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = PixelAt(f, r.left, y);
    for (int x = r.left; x < r.right; ++x, p += 4) {
      // The colour is 0xRRGGBB, so its lowest byte is blue and goes first.
      p[0] = rgb & 0xFF;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = (rgb >> 16) & 0xFF;
      p[3] = 255;
    }
  }
}

// The border lies inside r; the strips overlap at the corners, which does no harm because the fill
// is opaque.
void BoxFrame(std::vector<uint8_t>& f, const Rect& r, int width, uint32_t rgb) {
  BoxFill(f, {r.left, r.top, r.right, r.top + width}, rgb);
  BoxFill(f, {r.left, r.bottom - width, r.right, r.bottom}, rgb);
  BoxFill(f, {r.left, r.top, r.left + width, r.bottom}, rgb);
  BoxFill(f, {r.right - width, r.top, r.right, r.bottom}, rgb);
}

void BoxText(std::vector<uint8_t>& f, Font& font, std::string_view sjis, int x, int y, uint32_t rgb, const Rect& clip) {
  const int ascent = font.Metrics().ascent;
  const int c[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>((rgb >> 16) & 0xFF)};
  int pen = x;
  for (size_t i = 0; i < sjis.size();) {
    size_t len = CharLength(sjis, i);
    uint32_t code = static_cast<uint8_t>(sjis[i]);
    // A double-byte character's code has the lead byte in the high half.
    if (len == 2) code = code * 256 + static_cast<uint8_t>(sjis[i + 1]);
    i += len;
    const GlyphCoverage* g = font.Glyph(code);
    // A character without a glyph is skipped and does not advance the pen.
    if (!g) continue;
    const int left = pen + g->originX, top = y + ascent - g->originY;
    for (int gy = 0; gy < g->boxHeight; ++gy) {
      int py = top + gy;
      if (py < clip.top || py >= clip.bottom || py < 0 || py >= kScreenHeight) continue;
      for (int gx = 0; gx < g->boxWidth; ++gx) {
        int px = left + gx;
        if (px < clip.left || px >= clip.right || px < 0 || px >= kScreenWidth) continue;
        int a = CoverageToAlpha(g->levels[static_cast<size_t>(gy) * g->pitch + gx]);
        if (a == 0) continue;
        uint8_t* p = PixelAt(f, px, py);
        // Moves each channel towards the text colour by a / 255: from 100 to 200 with a = 128
        // gives 150. The frame's alpha stays unchanged.
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(p[ch] + (c[ch] - p[ch]) * a / 255);
      }
    }
    pen += g->cellIncX;
  }
}

// Without a font the widths count as 0, so only line feeds break the text.
std::vector<std::string> WrapBoxLines(Font* font, const std::string& sjis, int maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  for (size_t i = 0; i < sjis.size();) {
    size_t len = CharLength(sjis, i);
    std::string ch = sjis.substr(i, len);
    i += len;
    if (ch == "\r") continue;
    if (ch == "\n") {
      lines.push_back(line);
      line.clear();
      width = 0;
      continue;
    }
    int w = font ? font->Extent(ch).width : 0;
    // The check for an empty line lets a character wider than maxWidth stand alone instead of
    // producing an empty line before it.
    if (width + w > maxWidth && !line.empty()) {
      lines.push_back(line);
      line.clear();
      width = 0;
    }
    line += ch;
    width += w;
  }
  // The last line is added even when empty, so an empty text still gives one line.
  lines.push_back(line);
  return lines;
}

void DarkenedBackdrop(std::vector<uint8_t>& frame, const uint8_t* bits, int width, int height) {
  frame.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4, 0);
  // A picture of another size is not scaled; the frame stays all zero, alpha included.
  if (!bits || width != kScreenWidth || height != kScreenHeight) return;
  for (size_t i = 0; i < frame.size(); i += 4) {
    for (int ch = 0; ch < 3; ++ch) frame[i + ch] = bits[i + ch] / 2;
    frame[i + 3] = 255;
  }
}

}  // namespace sce
