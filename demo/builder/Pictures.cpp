#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Canvas.h"
#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"

namespace sce::demo {

namespace {

constexpr int kW = 800, kH = 600;
const char* const kMincho = "ＭＳ 明朝";
const char* const kGothic = "ＭＳ ゴシック";

Bytes EncodeGfb(const CGfb& img) {
  Bytes b;
  img.Encode(b);
  return b;
}

// A background picture: a plain CGfb painted by fn.
template <typename Fn>
Bytes Background(Fn fn, bool scramble = false) {
  CGfb img;
  img.Create(kW, kH);
  img.scrambleFlag = scramble ? 1 : 0;
  fn(img);
  return EncodeGfb(img);
}

Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; };
}
Shape Box(double l, double t, double r, double b) {
  return [=](double x, double y) { return x >= l && x < r && y >= t && y < b; };
}
Shape RoundBox(double l, double t, double r, double b, double radius) {
  return [=](double x, double y) {
    if (x < l || x >= r || y < t || y >= b) return false;
    double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}
// Between two heights, the half width growing linearly from w0 to w1 about cx.
Shape Trapezoid(double cx, double t, double b, double w0, double w1) {
  return [=](double x, double y) {
    if (y < t || y >= b) return false;
    double w = w0 + (w1 - w0) * (y - t) / (b - t);
    return std::abs(x - cx) <= w;
  };
}
Shape Union(std::vector<Shape> parts) {
  return [parts](double x, double y) {
    for (const auto& p : parts)
      if (p(x, y)) return true;
    return false;
  };
}
Shape Clip(Shape s, double top, double bottom) {
  return [=](double x, double y) { return y >= top && y < bottom && s(x, y); };
}
// The shape drawn in the 300 x 500 design space, scaled to the picture.
Shape Scaled(Shape s, double scale) {
  return [=](double x, double y) { return s(x / scale, y / scale); };
}
std::function<Rgb(double)> Flat(uint32_t rgb) {
  return [c = Rgb::Of(rgb)](double) { return c; };
}
std::function<Rgb(double)> Shade(uint32_t top, uint32_t bottom, double height) {
  Ramp r{{{0, top}, {1, bottom}}};
  return [=](double y) { return r.At(y / height); };
}

// Deterministic pseudo-random numbers for stars and sparkles.
struct Lcg {
  uint32_t s;
  double Next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / double(1 << 24);
  }
};

void PaintDawn(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x1B2A5A}, {0.45, 0xC9607A}, {0.75, 0xF7B267}, {1, 0xF9D29B}}});
  // A glow and the sun low over the hills.
  FillShapeIn(img, CircleArea(560, 400, 130), Circle(560, 400, 130), Flat(0xFFD59A), 0.25);
  FillShapeIn(img, CircleArea(560, 400, 70), Circle(560, 400, 70), Flat(0xFFF1C9));
  auto hills = [](double x, double y) { return y > 470 + 25 * std::sin(x / 90) + 15 * std::sin(x / 37 + 1); };
  FillShapeIn(img, Rect{0, 420, kW, kH}, hills, Shade(0x3A2648, 0x1A1024, kH));
}

void PaintSea(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x3A7BD5}, {0.55, 0xA8D8F0}, {0.5501, 0x2F86C0}, {1, 0x0B3D66}}});
  FillShapeIn(img, Rect{80, 80, 330, 150}, Ellipse(180, 120, 90, 26), Flat(0xFFFFFF), 0.8);
  FillShapeIn(img, Rect{80, 80, 330, 150}, Ellipse(250, 110, 70, 30), Flat(0xFFFFFF), 0.8);
  // Glints on the water, denser towards the horizon.
  auto glints = [](double x, double y) {
    if (y < 335) return false;
    return std::sin(x / 23 + y * y / 900) > 0.985 - (600 - y) / 8000;
  };
  FillShapeIn(img, Rect{0, 330, kW, kH}, glints, Flat(0xE8F6FF), 0.7);
}

void PaintNight(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x05081C}, {0.8, 0x1C2550}, {1, 0x2B2F5E}}});
  Lcg rnd{7};
  for (int i = 0; i < 220; ++i) {
    int x = int(rnd.Next() * kW), y = int(rnd.Next() * 470);
    double b = 0.4 + 0.6 * rnd.Next();
    img.SetPixel(x, y, Pixel(Rgb::Of(0xFFFFFF).Lerp(Rgb::Of(0x05081C), 1 - b)));
  }
  // A crescent: a disc with another disc taken out of it.
  Shape disc = Circle(640, 120, 46), bite = Circle(660, 105, 40);
  auto moon = [&](double x, double y) { return disc(x, y) && !bite(x, y); };
  FillShapeIn(img, CircleArea(640, 120, 46), moon, Flat(0xFFF6D5));
  auto roofs = [](double x, double y) {
    int block = int(x) / 70;
    double top = 480 + ((block * 37) % 60);
    return y > top;
  };
  FillShapeIn(img, Rect{0, 470, kW, kH}, roofs, Flat(0x0A0C18));
}

void PaintTitle(CBmp& img, FontService* fonts) {
  VerticalGradient(img, Ramp{{{0, 0x2A1B3D}, {0.6, 0x44318D}, {1, 0xE98074}}});
  Lcg rnd{11};
  for (int i = 0; i < 40; ++i) {
    double x = rnd.Next() * kW, y = rnd.Next() * 300, r = 1 + rnd.Next() * 2;
    FillShapeIn(img, CircleArea(x, y, r), Circle(x, y, r), Flat(0xFFFFFF), 0.6);
  }
  if (!fonts) return;
  const std::string title = "あさやけの庭";
  int w = TextWidth(*fonts, kMincho, 72, title);
  DrawText(img, *fonts, kMincho, 72, title, (kW - w) / 2 + 3, 113, 0x1A1030, 0.6);
  DrawText(img, *fonts, kMincho, 72, title, (kW - w) / 2, 110, 0xFFF4E0);
  const std::string sub = "sce sample game";
  w = TextWidth(*fonts, kGothic, 24, sub);
  DrawText(img, *fonts, kGothic, 24, sub, (kW - w) / 2, 200, 0xE0D0FF);
  const std::string hint = "クリックで次の場面へ";
  w = TextWidth(*fonts, kGothic, 20, hint);
  DrawText(img, *fonts, kGothic, 20, hint, (kW - w) / 2, 560, 0xFFFFFF, 0.85);
}

// Two silhouettes, drawn in a 300 x 500 design space.
void PaintAoi(CBmp& img, double s) {
  double h = img.Height();
  Shape dress = Union({Box(136, 130, 164, 180), Ellipse(150, 215, 80, 48), Trapezoid(150, 215, 500, 80, 128)});
  Shape hair =
      Union({Circle(150, 95, 54), Clip(Ellipse(150, 160, 70, 125), 90, 285), Circle(104, 60, 15), Circle(196, 60, 15)});
  Shape face = Circle(150, 108, 40);
  Shape bangs = Clip(Circle(150, 84, 46), 0, 92);
  FillShape(img, Scaled(hair, s), Shade(0x4A2540, 0x2E1628, h));
  FillShape(img, Scaled(dress, s), Shade(0xC25B7A, 0x7E3355, h));
  FillShape(img, Scaled(face, s), [](double) { return Rgb::Of(0xF2C6B4); });
  FillShape(img, Scaled(bangs, s), [](double) { return Rgb::Of(0x4A2540); });
}

void PaintRen(CBmp& img, double s) {
  double h = img.Height();
  Shape jacket = Union({Box(134, 135, 166, 185), RoundBox(55, 175, 245, 520, 50)});
  Shape hair = Clip(Circle(150, 96, 54), 0, 112);
  Shape face = Circle(150, 108, 42);
  Shape fringe = Clip(Ellipse(150, 72, 50, 30), 0, 90);
  Shape collar = [](double x, double y) { return y >= 175 && y < 235 && std::abs(x - 150) <= (235 - y) * 25 / 60; };
  FillShape(img, Scaled(jacket, s), Shade(0x2F4A6B, 0x1D3047, h));
  FillShape(img, Scaled(collar, s), [](double) { return Rgb::Of(0xE8EEF5); });
  FillShape(img, Scaled(hair, s), [](double) { return Rgb::Of(0x1E1A18); });
  FillShape(img, Scaled(face, s), [](double) { return Rgb::Of(0xEEC2A6); });
  FillShape(img, Scaled(fringe, s), [](double) { return Rgb::Of(0x1E1A18); });
}

// Small, medium and large as the size-change actions expect them (84 % and
// 117 % of the medium picture).
struct Size {
  const char* marker;
  double scale;
};
constexpr Size kSizes[] = {{"ws", 0.84}, {"wm", 1.0}, {"wl", 1.17}};

void BuildCharacters(GameOutput& out) {
  for (const Size& sz : kSizes) {
    int w = int(300 * sz.scale), h = int(500 * sz.scale);
    // One character as GEF (raw pixels), the other as compressed GFB.
    CGef aoi;
    aoi.Create(w, h);
    PaintAoi(aoi, sz.scale);
    Bytes b;
    aoi.Encode(b);
    out.Put(std::string("gfb/chara/") + sz.marker + "_aoi.gef", std::move(b));
    CGfb ren;
    ren.Create(w, h);
    PaintRen(ren, sz.scale);
    out.Put(std::string("gfb/chara/") + sz.marker + "_ren.gfb", EncodeGfb(ren));
  }
}

// Rule images: the brighter a pixel, the earlier a DRAW_UTRANS wipe shows it.
void BuildRules(GameOutput& out) {
  out.Put("gfb/rule/iris.gfb", Background([](CBmp& img) {
            double far = std::hypot(400.0, 300.0);
            for (int y = 0; y < kH; ++y)
              for (int x = 0; x < kW; ++x) {
                double v = 255 * (1 - std::hypot(x + 0.5 - 400, y + 0.5 - 300) / far);
                img.SetPixel(x, y, Pixel(Rgb{v, v, v}));
              }
          }));
  out.Put("gfb/rule/blinds.gfb", Background([](CBmp& img) {
            for (int y = 0; y < kH; ++y) {
              double v = 255 - (y % 50) * 255.0 / 49;
              for (int x = 0; x < kW; ++x) img.SetPixel(x, y, Pixel(Rgb{v, v, v}));
            }
          }));
}

void BuildStar(GameOutput& out) {
  const double sizes[] = {6, 12, 18, 12};
  for (int f = 0; f < 4; ++f) {
    CGfb img;
    img.Create(48, 48);
    double r = sizes[f];
    auto star = [r](double x, double y) {
      double dx = std::abs(x - 24), dy = std::abs(y - 24);
      return std::sqrt(dx) + std::sqrt(dy) <= std::sqrt(r);
    };
    FillShape(img, star, [](double) { return Rgb::Of(0xFFF8D0); });
    FillShape(img, Circle(24, 24, r / 4), [](double) { return Rgb::Of(0xFFFFFF); });
    char name[64];
    std::snprintf(name, sizeof name, "gfb/anim/star%02d.gfb", f + 1);
    out.Put(name, EncodeGfb(img));
  }
}

// The title page: its base picture and five buttons, each in three states
// (normal, under the pointer, pressed), "tit_a" + button + state.
void BuildTitlePage(GameOutput& out, FontService* fonts) {
  const char* labels[] = {"はじめから", "つづきから", "せってい", "おまけ", "おわり"};
  const uint32_t tops[] = {0x4B3F8B, 0x7A66E0, 0x241C4E}, bottoms[] = {0x2A2250, 0x4A3AA0, 0x15102E};
  for (int b = 0; b < 5; ++b) {
    for (int state = 0; state < 3; ++state) {
      CGfb img;
      img.Create(120, 44);
      FillShape(
          img, RoundBox(0, 0, 120, 44, 12), [](double) { return Rgb::Of(0xE0D8FF); }, 0.9);
      FillShape(img, RoundBox(2, 2, 118, 42, 10), Shade(tops[state], bottoms[state], 44), 0.95);
      if (fonts) {
        int w = TextWidth(*fonts, kGothic, 20, labels[b]);
        int press = state == 2 ? 1 : 0;
        DrawText(img, *fonts, kGothic, 20, labels[b], (120 - w) / 2 + press, 12 + press, 0xFFFFFF);
      }
      char name[64];
      std::snprintf(name, sizeof name, "gfb/system/tit_a%02d%02d.gfb", b + 1, state + 1);
      out.Put(name, EncodeGfb(img));
    }
  }
}

}  // namespace

void BuildPictures(GameOutput& out, FontService* fonts) {
  out.Put("gfb/bg/black.gfb", Background([](CBmp& img) { VerticalGradient(img, Ramp{{{0, 0x000000}}}); }));
  out.Put("gfb/bg/white.gfb", Background([](CBmp& img) { VerticalGradient(img, Ramp{{{0, 0xFFFFFF}}}); }));
  out.Put("gfb/bg/dawn.gfb", Background(PaintDawn));
  out.Put("gfb/bg/sea.gfb", Background(PaintSea));
  out.Put("gfb/bg/night.gfb", Background(PaintNight));
  // The title card, also the base of the title page (stored plain there, scrambled here).
  CGfb title;
  title.Create(kW, kH);
  PaintTitle(title, fonts);
  out.Put("gfb/system/tit_abase.gfb", EncodeGfb(title));
  title.scrambleFlag = 1;
  out.Put("gfb/bg/title.gfb", EncodeGfb(title));
  BuildCharacters(out);
  BuildRules(out);
  BuildStar(out);
  BuildTitlePage(out, fonts);
}

}  // namespace sce::demo
