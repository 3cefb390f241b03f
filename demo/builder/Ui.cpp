/*
 * Paints the system pictures' common parts in memory and encodes them as GFB. A picture starts as
 * a Blank canvas, and Panel, Text and Centred lay shapes and lettering over it in call order, so
 * later calls cover earlier ones. PutButton runs ButtonPicture once per state and stores the
 * encoded results in the game output. A null font service leaves out the lettering but still gives
 * the full shapes.
 */
#include "Ui.h"

#include <algorithm>
#include <cmath>

namespace sce::demo {

namespace {

// Clamps the point to the box shrunk by radius and measures the distance left over, which is
// non-zero only near the corners. In a 100 x 40 box with radius 10, (2, 2) clamps to (10, 10) and
// 64 + 64 > 100 puts it outside, while (4, 4) gives 72 and is inside. The radius may be at most
// half the shorter side, or std::clamp gets crossed limits.
Shape RoundBox(double l, double t, double r, double b, double radius) {
  return [=](double x, double y) {
    if (x < l || x >= r || y < t || y >= b) return false;
    double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

}  // namespace

const Palette& MenuPalette() {
  static const Palette p{0x2B3A67, 0x1A2342, 0xF08A7E, 0xC8506A, 0xE8E4FF, 0xFFFFFF};
  return p;
}
const Palette& TitlePaletteA() {
  static const Palette p{0x4B3F8B, 0x2A2250, 0xF7B267, 0xE0705A, 0xE0D8FF, 0xFFFFFF};
  return p;
}
const Palette& TitlePaletteB() {
  static const Palette p{0x1F4E5F, 0x0E2A36, 0x8FE3CF, 0x2FA38A, 0xD8FFF4, 0xFFFFFF};
  return p;
}

Bytes EncodeGfb(const CGfb& img) {
  Bytes b;
  img.Encode(b);
  return b;
}

std::unique_ptr<CGfb> Blank(int w, int h) {
  auto img = std::make_unique<CGfb>();
  img->Create(w, h);
  return img;
}

void Panel(CBmp& img, double l, double t, double r, double b, double radius, uint32_t top, uint32_t bottom,
           double opacity) {
  Ramp ramp{{{0, top}, {1, bottom}}};
  // At least 1, so a panel without height does not divide by zero in the ramp.
  double h = std::max(1.0, b - t);
  // The int casts cut fractions off, so the area is widened by a pixel each way: a right edge of
  // 44.5 becomes 45.
  FillShapeIn(
      img, Rect{int(l) - 1, int(t) - 1, int(r) + 1, int(b) + 1}, RoundBox(l, t, r, b, radius),
      [=](double y) { return ramp.At((y - t) / h); }, opacity);
}

int Text(CBmp& img, FontService* fonts, const char* face, int size, const std::string& text, int x, int y, uint32_t rgb,
         double opacity) {
  if (!fonts) return 0;
  return std::max(0, DrawText(img, *fonts, face, size, text, x, y, rgb, opacity));
}

void Centred(CBmp& img, FontService* fonts, const char* face, int size, const std::string& text, double cx, double cy,
             uint32_t rgb, bool shadow) {
  if (!fonts) return;
  int w = TextWidth(*fonts, face, size, text);
  // Vertical centring goes by the nominal size, not the glyphs: size 11 around cy 15 starts at
  // 9.5, rounded to 10.
  int x = int(std::lround(cx - w / 2.0)), y = int(std::lround(cy - size / 2.0));
  if (shadow) DrawText(img, *fonts, face, size, text, x + 1, y + 2, 0x000000, 0.45);
  DrawText(img, *fonts, face, size, text, x, y, rgb);
}

std::unique_ptr<CGfb> ButtonPicture(FontService* fonts, int w, int h, const std::string& label, ButtonState state,
                                    const Palette& palette, int fontSize) {
  auto imgOwner = Blank(w, h);
  CGfb& img = *imgOwner;
  double radius = std::min(10.0, std::min(w, h) / 3.0);
  // A fontSize of 0 derives the size from the height: 30 gives 13, 44 gives 19, and 60 would give
  // 27 but stops at 22.
  int size = fontSize ? fontSize : std::clamp(h * 9 / 20, 9, 22);
  switch (state) {
    case ButtonState::Normal:
      Panel(img, 0, 0, w, h, radius, palette.border, palette.border, 0.55);
      Panel(img, 1.5, 1.5, w - 1.5, h - 1.5, radius - 1, palette.top, palette.bottom, 0.92);
      Centred(img, fonts, kGothic, size, label, w / 2.0, h / 2.0, palette.text, true);
      break;
    case ButtonState::Hover:
      Panel(img, 0, 0, w, h, radius, 0xFFFFFF, 0xFFFFFF, 0.95);
      Panel(img, 2, 2, w - 2, h - 2, radius - 1.5, palette.hoverTop, palette.hoverBottom, 1.0);
      Centred(img, fonts, kGothic, size, label, w / 2.0, h / 2.0, 0xFFFFFF, true);
      break;
    case ButtonState::Pressed:
      Panel(img, 0, 0, w, h, radius, palette.hoverBottom, palette.hoverBottom, 1.0);
      Panel(img, 2, 2, w - 2, h - 2, radius - 1.5, 0xFFF6EC, 0xFFD9C8, 1.0);
      // Shifted one pixel right and down, so the label seems to sink with the button.
      Centred(img, fonts, kGothic, size, label, w / 2.0 + 1, h / 2.0 + 1, palette.hoverBottom);
      break;
    case ButtonState::Disabled:
      Panel(img, 0, 0, w, h, radius, 0x808080, 0x808080, 0.5);
      Panel(img, 1.5, 1.5, w - 1.5, h - 1.5, radius - 1, 0x4A4A50, 0x36363C, 0.8);
      Centred(img, fonts, kGothic, size, label, w / 2.0, h / 2.0, 0x9A9AA0);
      break;
  }
  return imgOwner;
}

void PutButton(GameOutput& out, FontService* fonts, const std::string& stem, int w, int h, const std::string& label,
               const Palette& palette, bool disabled, int fontSize) {
  // The position here gives the file number, and Disabled must stay last because the loop stops at
  // three without it.
  const ButtonState states[] = {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed, ButtonState::Disabled};
  for (int s = 0; s < (disabled ? 4 : 3); ++s) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%02d.gfb", s + 1);
    out.Put(stem + suffix, EncodeGfb(*ButtonPicture(fonts, w, h, label, states[s], palette, fontSize)));
  }
}

std::unique_ptr<CGfb> PageBase(FontService* fonts, const std::string& english, const std::string& japanese,
                               uint32_t tint) {
  auto imgOwner = Blank(800, 600);
  CGfb& img = *imgOwner;
  Rgb t = Rgb::Of(tint);
  // Moves a base colour towards the page's tint by k and packs it back into 0xRRGGBB.
  auto mix = [&](uint32_t base, double k) {
    Rgb c = Rgb::Of(base).Lerp(t, k);
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
  };
  VerticalGradient(img, Ramp{{{0, mix(0x10142A, 0.25)}, {0.7, mix(0x1E2548, 0.35)}, {1, mix(0x2E2A55, 0.45)}}});
  // Soft light circles for depth.
  for (int i = 0; i < 7; ++i) {
    // Fixed arithmetic, so each page has the same circles: i = 2 gives centre (320, 420) and
    // radius 86.
    double cx = 90 + i * 115, cy = 560 - (i % 3) * 70, r = 40 + (i * 23) % 50;
    FillShapeIn(
        img, CircleArea(cx, cy, r),
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        [=](double) { return Rgb::Of(0xFFFFFF); }, 0.04);
  }
  Panel(img, 0, 0, 800, 78, 0, mix(0x0A0C1C, 0.3), mix(0x141834, 0.3), 0.9);
  FillShapeIn(
      img, Rect{0, 78, 800, 81}, [](double, double) { return true; },
      [&](double) { return Rgb::Of(mix(0xF7B267, 0.2)); }, 0.9);
  Text(img, fonts, kMincho, 34, english, 28, 14, 0xFFF4E0);
  Text(img, fonts, kGothic, 16, japanese, 32, 52, 0xD8D0F0);
  return imgOwner;
}

}  // namespace sce::demo
