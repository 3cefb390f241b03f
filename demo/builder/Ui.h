#pragma once
// The look shared by the sample game's system pictures: translucent panels,
// buttons in their states, centred lettering, and the files they go into.
#include <cstdint>
#include <memory>
#include <string>

#include "Canvas.h"
#include "GameOutput.h"
#include "graphics/image/Gfb.h"

namespace sce::demo {

inline const char* const kMincho = "ＭＳ 明朝";
inline const char* const kGothic = "ＭＳ ゴシック";

// The states a button picture is drawn in: "01" normal, "02" under the
// pointer, "03" pressed, "04" disabled.
enum class ButtonState { Normal, Hover, Pressed, Disabled };

// Colours of one family of buttons.
struct Palette {
  uint32_t top, bottom;  // normal fill
  uint32_t hoverTop, hoverBottom;
  uint32_t border, text;
};
const Palette& MenuPalette();
const Palette& TitlePaletteA();
const Palette& TitlePaletteB();

Bytes EncodeGfb(const CGfb& img);
// A picture of w x h, transparent.
std::unique_ptr<CGfb> Blank(int w, int h);

// Rounded box filled with a vertical shade, opacity 0..1.
void Panel(CBmp& img, double l, double t, double r, double b, double radius, uint32_t top, uint32_t bottom,
           double opacity);
// Text centred on (cx, cy); a soft shadow below it when shadow is set.
void Centred(CBmp& img, FontService* fonts, const char* face, int size, const std::string& text, double cx, double cy,
             uint32_t rgb, bool shadow = false);
// Text with its top-left at (x, y); returns the width drawn (0 without fonts).
int Text(CBmp& img, FontService* fonts, const char* face, int size, const std::string& text, int x, int y, uint32_t rgb,
         double opacity = 1.0);

// One button picture in a state.
std::unique_ptr<CGfb> ButtonPicture(FontService* fonts, int w, int h, const std::string& label, ButtonState state,
                                    const Palette& palette = MenuPalette(), int fontSize = 0);
// stem + "01.gfb" .. "03.gfb" (and "04.gfb" with disabled) into the game.
void PutButton(GameOutput& out, FontService* fonts, const std::string& stem, int w, int h, const std::string& label,
               const Palette& palette = MenuPalette(), bool disabled = false, int fontSize = 0);

// A menu page's base: a deep gradient, a header band with the page's English
// and Japanese names, and a thin rule under it.
std::unique_ptr<CGfb> PageBase(FontService* fonts, const std::string& english, const std::string& japanese,
                               uint32_t tint);

}  // namespace sce::demo
