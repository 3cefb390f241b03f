#pragma once
// Drawing of the modal boxes and dialogs the platform shows inside the window:
// flat fills, frames and text on an 800 x 600 frame (rows bottom-up, bytes
// blue, green, red, alpha), with the engine's own fonts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Rect.h"
#include "platform/Font.h"

namespace sce {

void BoxFill(std::vector<uint8_t>& frame, Rect r, uint32_t rgb);
void BoxFrame(std::vector<uint8_t>& frame, const Rect& r, int width, uint32_t rgb);
// Draws Shift-JIS text with its cell's top-left at (x, y), clipped to clip.
void BoxText(std::vector<uint8_t>& frame, Font& font, std::string_view sjis, int x, int y, uint32_t rgb,
             const Rect& clip = kScreenRect);
// Splits at line breaks ("\r\n" or "\n") and wraps lines wider than maxWidth
// between characters, keeping double-byte pairs whole.
std::vector<std::string> WrapBoxLines(Font* font, const std::string& sjis, int maxWidth);
// A darkened copy of the picture under a box (black when there is none).
void DarkenedBackdrop(std::vector<uint8_t>& frame, const uint8_t* bits, int width, int height);

}  // namespace sce
