/*
 * Builds backgrounds, event pictures, wipe masks, star frames and gallery thumbnails in memory and
 * hands them, encoded, to a GameOutput under their game paths. The shape functions return tests
 * for whether a point lies inside, the colour functions map a height to a colour, and the painters
 * combine the two through FillShapeIn from back to front, so later fills cover earlier ones.
 * BuildPictures drives everything and keeps some painted images so that PutThumbnail can sample
 * them. Random detail comes from seeded Lcg generators, so the order of their draws is part of the
 * picture.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Canvas.h"
#include "Formats.h"
#include "Heroines.h"
#include "Ui.h"
#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"

namespace sce::demo {

namespace {

// Constants further down, such as the centre 400, 300 and the centre-to-corner distance 500, are
// derived from this size and have to change with it.
constexpr int kW = 800, kH = 600;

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
  // For the stall awnings (t 395, b 425, w0 60, w1 80) the half width at y 410 is 60 + 20 * 15 /
  // 30 = 70. b must differ from t.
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
// The ramp is measured from y 0, not from the top of the shape: with height 470, a wall that
// starts at y 230 begins about 0.49 of the way down the ramp.
std::function<Rgb(double)> Shade(uint32_t top, uint32_t bottom, double height) {
  Ramp r{{{0, top}, {1, bottom}}};
  return [=](double y) { return r.At(y / height); };
}

// Deterministic pseudo-random numbers for stars and sparkles.
struct Lcg {
  // The whole state: equal seeds give equal sequences, so pictures stay the same from build to
  // build, and an added or removed Next call shifts every later draw.
  uint32_t s;
  double Next() {
    // Unsigned wrap at 2^32 serves as the modulus. The low 8 bits, which repeat with short
    // periods, are dropped; the remaining 24 give a value from 0 up to but not including 1, so
    // Next() * kW truncates to 0..799.
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / double(1 << 24);
  }
};

void PaintDawn(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x1B2A5A}, {0.45, 0xC9607A}, {0.75, 0xF7B267}, {1, 0xF9D29B}}});
  // A glow and the sun low over the hills.
  FillShapeIn(img, CircleArea(560, 400, 130), Circle(560, 400, 130), Flat(0xFFD59A), 0.25);
  FillShapeIn(img, CircleArea(560, 400, 70), Circle(560, 400, 70), Flat(0xFFF1C9));
  // Two sine waves of different lengths keep the ridge from looking regular. It lies between y 430
  // and 510, so the area starting at 420 holds it; larger amplitudes would need an earlier start.
  auto hills = [](double x, double y) { return y > 470 + 25 * std::sin(x / 90) + 15 * std::sin(x / 37 + 1); };
  FillShapeIn(img, Rect{0, 420, kW, kH}, hills, Shade(0x3A2648, 0x1A1024, kH));
}

void PaintSea(CBmp& img) {
  // The stops at 0.55 and 0.5501 are so close that the colour jumps instead of blending, which
  // draws the horizon as a hard line at 0.55 * 600 = 330.
  VerticalGradient(img, Ramp{{{0, 0x3A7BD5}, {0.55, 0xA8D8F0}, {0.5501, 0x2F86C0}, {1, 0x0B3D66}}});
  FillShapeIn(img, Rect{80, 80, 330, 150}, Ellipse(180, 120, 90, 26), Flat(0xFFFFFF), 0.8);
  FillShapeIn(img, Rect{80, 80, 330, 150}, Ellipse(250, 110, 70, 30), Flat(0xFFFFFF), 0.8);
  // Glints on the water, denser towards the horizon.
  auto glints = [](double x, double y) {
    if (y < 335) return false;
    // A sine passes the threshold only near its crest, which leaves short dashes. The threshold is
    // about 0.952 at y 335 and 0.985 at y 600, so dashes are longer near the horizon; the y * y
    // term shifts the crests from row to row.
    return std::sin(x / 23 + y * y / 900) > 0.985 - (600 - y) / 8000;
  };
  FillShapeIn(img, Rect{0, 330, kW, kH}, glints, Flat(0xE8F6FF), 0.7);
}

void PaintNight(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x05081C}, {0.8, 0x1C2550}, {1, 0x2B2F5E}}});
  Lcg rnd{7};
  for (int i = 0; i < 220; ++i) {
    // Stars end at y 469, above the highest roof at 480. x is drawn before y, then the brightness.
    int x = int(rnd.Next() * kW), y = int(rnd.Next() * 470);
    double b = 0.4 + 0.6 * rnd.Next();
    img.SetPixel(x, y, Pixel(Rgb::Of(0xFFFFFF).Lerp(Rgb::Of(0x05081C), 1 - b)));
  }
  // A crescent: a disc with another disc taken out of it.
  Shape disc = Circle(640, 120, 46), bite = Circle(660, 105, 40);
  auto moon = [&](double x, double y) { return disc(x, y) && !bite(x, y); };
  FillShapeIn(img, CircleArea(640, 120, 46), moon, Flat(0xFFF6D5));
  auto roofs = [](double x, double y) {
    // Heights follow from the block index without a random draw: block 0 starts at y 480, block 1
    // at 517, block 2 at 480 + 74 % 60 = 494.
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
  const std::string sub = "The Garden at Daybreak";
  w = TextWidth(*fonts, kGothic, 24, sub);
  DrawText(img, *fonts, kGothic, 24, sub, (kW - w) / 2, 200, 0xE0D0FF);
}

// Rule images: the brighter a pixel, the earlier a DRAW_UTRANS wipe shows it.
void BuildRules(GameOutput& out) {
  out.Put("gfb/rule/iris.gfb", Background([](CBmp& img) {
            // The distance from the centre to a corner, 500, so the mask runs from about 255 in
            // the middle to about 0 in the corners and the wipe opens outwards.
            double far = std::hypot(400.0, 300.0);
            for (int y = 0; y < kH; ++y)
              for (int x = 0; x < kW; ++x) {
                // Adding 0.5 measures from the pixel's centre and keeps the mask symmetrical:
                // columns 399 and 400 are both half a pixel from the middle.
                double v = 255 * (1 - std::hypot(x + 0.5 - 400, y + 0.5 - 300) / far);
                img.SetPixel(x, y, Pixel(Rgb{v, v, v}));
              }
          }));
  out.Put("gfb/rule/blinds.gfb", Background([](CBmp& img) {
            for (int y = 0; y < kH; ++y) {
              // Twelve bands of 50 rows open together: the first row of a band is 255 and the
              // last, where y % 50 is 49, is exactly 0.
              double v = 255 - (y % 50) * 255.0 / 49;
              for (int x = 0; x < kW; ++x) img.SetPixel(x, y, Pixel(Rgb{v, v, v}));
            }
          }));
}

void BuildStar(GameOutput& out) {
  // Tip length per frame. The steps are 6 pixels up or down, also from the last frame back to the
  // first, so a repeated run pulses evenly.
  const double sizes[] = {6, 12, 18, 12};
  for (int f = 0; f < 4; ++f) {
    CGfb img;
    img.Create(48, 48);
    double r = sizes[f];
    auto star = [r](double x, double y) {
      double dx = std::abs(x - 24), dy = std::abs(y - 24);
      // The square roots bend the sides inwards into four thin points: for r 18 a tip reaches 18
      // pixels along an axis, while on the diagonal the edge lies at dx = dy = 18 / 4 = 4.5.
      return std::sqrt(dx) + std::sqrt(dy) <= std::sqrt(r);
    };
    FillShape(img, star, [](double) { return Rgb::Of(0xFFF8D0); });
    FillShape(img, Circle(24, 24, r / 4), [](double) { return Rgb::Of(0xFFFFFF); });
    char name[64];
    std::snprintf(name, sizeof name, "gfb/anim/star%02d.gfb", f + 1);
    out.Put(name, EncodeGfb(img));
  }
}

// Rule images the engine itself uses: the clock sweep of the map, the round
// wipe of a load, the rectangles of the gallery viewer.
void BuildEngineRules(GameOutput& out) {
  auto rule = [&](const char* path, auto value) {
    out.Put(path, Background([&](CBmp& img) {
              for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                  double v = 255 * std::clamp(value(x + 0.5, y + 0.5), 0.0, 1.0);
                  img.SetPixel(x, y, Pixel(Rgb{v, v, v}));
                }
            }));
  };
  const double pi = 3.14159265358979;
  // Clockwise from twelve o'clock: the earliest pixels are the brightest.
  rule("gfb/bg/clock2.gfb", [&](double x, double y) {
    // Swapped arguments and the flipped y make the angle 0 at twelve o'clock and let it grow
    // clockwise. atan2 returns negative angles for the left half, so a full turn is added: three
    // o'clock gives 0.75, and nine o'clock, 1.5 pi after the addition, gives 0.25.
    double a = std::atan2(x - 400, 300 - y);
    if (a < 0) a += 2 * pi;
    return 1 - a / (2 * pi);
  });
  rule("gfb/bg/round02.gfb", [](double x, double y) { return std::hypot(x - 400, y - 300) / 500; });
  // Taking the larger of the two relative distances makes the contours rectangles with the
  // screen's proportions. This mask is brightest in the centre; rect03 is its complement, and the
  // two values add up to 1.
  rule("gfb/bg/rect02.gfb",
       [](double x, double y) { return 1 - std::max(std::abs(x - 400) / 400, std::abs(y - 300) / 300); });
  rule("gfb/bg/rect03.gfb",
       [](double x, double y) { return std::max(std::abs(x - 400) / 400, std::abs(y - 300) / 300); });
  rule("gfb/rule/diagonal.gfb", [](double x, double y) { return 1 - (x + y) / 1400; });
}

void PaintSchool(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x4A90D9}, {0.6, 0xBFE3F7}, {1, 0xDDEFD0}}});
  FillShapeIn(img, Rect{120, 80, 380, 160}, Ellipse(250, 120, 110, 28), Flat(0xFFFFFF), 0.85);
  // The school building: a long block with rows of windows and a clock tower.
  FillShapeIn(img, Rect{60, 200, 740, 470}, Box(60, 230, 740, 470), Shade(0xF2EEE4, 0xC9C2B0, 470));
  FillShapeIn(img, Rect{350, 140, 450, 240}, Box(350, 150, 450, 240), Shade(0xF2EEE4, 0xD8D0C0, 240));
  FillShapeIn(img, CircleArea(400, 190, 26), Circle(400, 190, 26), Flat(0xFFFFFF));
  FillShapeIn(img, Rect{396, 170, 404, 192}, Box(398, 172, 402, 191), Flat(0x303040));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 12; ++col) {
      // The last column ends at 685 + 36 = 721 and the last row at 390 + 42 = 432, so the grid
      // stays inside the wall, which runs to 740 and 470.
      double l = 80 + col * 55, t = 250 + row * 70;
      FillShapeIn(img, Rect{int(l), int(t), int(l) + 36, int(t) + 42}, Box(l, t, l + 36, t + 42),
                  Shade(0x9CC8E8, 0x5A8AB8, t + 42));
    }
  FillShapeIn(img, Rect{0, 470, kW, kH}, Box(0, 470, kW, kH), Shade(0xB89A70, 0x8A7050, kH));
  // Cherry trees at the sides.
  Lcg rnd{23};
  for (int i = 0; i < 60; ++i) {
    double side = i % 2 ? 60 : 740, x = side + (rnd.Next() - 0.5) * 160, y = 330 + (rnd.Next() - 0.5) * 140;
    double r = 18 + rnd.Next() * 22;
    FillShapeIn(img, CircleArea(x, y, r), Circle(x, y, r), Flat(rnd.Next() > 0.5 ? 0xF7C6D9 : 0xF2A7C3), 0.8);
  }
}

void PaintSunset(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x3A2A6A}, {0.4, 0xE0705A}, {0.7, 0xF7B267}, {1, 0x402030}}});
  FillShapeIn(img, CircleArea(300, 380, 60), Circle(300, 380, 60), Flat(0xFFE0A0));
  // Roofs and a power line against the sky.
  auto roofs = [](double x, double y) {
    int block = int(x) / 90;
    // The fmod expression is the distance to the nearer side of the 90 pixel block; half of it is
    // the gable, 22.5 pixels at the middle. Block 0 has its eaves at y 400 and its peak at 377.5.
    double top = 400 + ((block * 53) % 70) - (std::fmod(x, 90) < 45 ? std::fmod(x, 90) : 90 - std::fmod(x, 90)) * 0.5;
    return y > top;
  };
  FillShapeIn(img, Rect{0, 340, kW, kH}, roofs, Flat(0x2A1828));
  FillShapeIn(
      img, Rect{0, 150, kW, 260},
      [](double x, double y) { return std::abs(y - (180 + 0.00012 * (x - 400) * (x - 400))) < 1.2; }, Flat(0x2A1828));
  FillShapeIn(img, Rect{620, 120, 640, kH}, Box(624, 120, 634, kH), Flat(0x2A1828));
}

void PaintFestival(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0x0A0820}, {0.7, 0x2A1848}, {1, 0x402040}}});
  // Two rows of lanterns on strings, the stalls below.
  for (int row = 0; row < 2; ++row) {
    // The string hangs 0 to 20 pixels below this height. The lanterns repeat the string's formula,
    // so a change to one has to be made in both.
    double base = 150 + row * 90;
    FillShapeIn(
        img, Rect{0, int(base) - 5, kW, int(base) + 40},
        [=](double x, double y) { return std::abs(y - (base + 20 * std::pow(std::sin(x / 160), 2))) < 1; },
        Flat(0x705060));
    for (int i = 0; i < 14; ++i) {
      // 18 pixels down puts a lantern's top, 16 above its centre, 2 pixels under the string. The
      // second row moves by half the spacing, so its lanterns hang between those of the first.
      double x = 30 + i * 56 + row * 28, y = base + 20 * std::pow(std::sin(x / 160), 2) + 18;
      FillShapeIn(img, CircleArea(x, y, 26), Circle(x, y, 26), Flat(0xFFB050), 0.18);
      FillShapeIn(img, Rect{int(x) - 14, int(y) - 18, int(x) + 14, int(y) + 18}, Ellipse(x, y, 12, 16),
                  Shade(0xFF6A4A, 0xC02A2A, y + 16));
    }
  }
  for (int i = 0; i < 5; ++i) {
    double l = 20 + i * 160;
    FillShapeIn(img, Rect{int(l), 400, int(l) + 140, kH}, Box(l, 420, l + 140, kH), Shade(0x6A3A2A, 0x2A1410, kH));
    FillShapeIn(img, Rect{int(l) - 10, 390, int(l) + 150, 430}, Trapezoid(l + 70, 395, 425, 60, 80),
                Flat(i % 2 ? 0xE8E0D0 : 0xC04040));
  }
}

void PaintRoom(CBmp& img) {
  VerticalGradient(img, Ramp{{{0, 0xF4E8D8}, {0.75, 0xE8D8C0}, {0.7501, 0x9A7050}, {1, 0x7A5038}}});
  // A window with the evening sky, a desk, a shelf.
  FillShapeIn(img, Rect{440, 80, 720, 340}, Box(440, 80, 720, 340), Flat(0xFFFFFF));
  FillShapeIn(img, Rect{450, 90, 710, 330}, Box(450, 90, 710, 330), Shade(0x6A5AB0, 0xF7B267, 330));
  FillShapeIn(img, Rect{576, 90, 584, 330}, Box(577, 90, 583, 330), Flat(0xFFFFFF));
  FillShapeIn(img, Rect{60, 360, 380, 460}, Box(60, 380, 380, 400), Flat(0x8A6040));
  FillShapeIn(img, Rect{60, 400, 380, 460}, Box(80, 400, 96, 460), Flat(0x7A5030));
  FillShapeIn(img, Rect{60, 400, 380, 460}, Box(344, 400, 360, 460), Flat(0x7A5030));
  FillShapeIn(img, Rect{80, 100, 300, 260}, Box(80, 100, 300, 110), Flat(0x8A6040));
  const uint32_t books[] = {0xC25B7A, 0x3F6FB5, 0xE8C547, 0x3E8E6A, 0x8E6BBF};
  // Five colours and three heights repeat as a pair only after 15 books, so no two of these 12
  // look the same. They stand on the shelf's upper edge at y 100.
  for (int i = 0; i < 12; ++i)
    FillShapeIn(img, Rect{86 + i * 17, 40, 102 + i * 17, 100}, Box(86 + i * 17, 52 + (i % 3) * 6, 100 + i * 17, 100),
                Flat(books[i % 5]));
}

// The fireworks over the sea: one burst, then three, then the whole sky.
void PaintFireworks(CBmp& img, int variant) {
  PaintNight(img);
  const struct {
    double x, y, r;
    uint32_t rgb;
  } bursts[] = {{400, 180, 120, 0xFFB050},
                {200, 140, 80, 0x7AD0FF},
                {610, 130, 90, 0xFF7AB0},
                {300, 260, 60, 0xB0FF7A},
                {520, 250, 70, 0xFFF07A}};
  // A variant takes the first 1, 3 or 5 entries, so the table's order matters: the next picture
  // keeps the earlier bursts and adds to them.
  int n = variant == 1 ? 1 : variant == 2 ? 3 : 5;
  for (int b = 0; b < n; ++b) {
    const auto& f = bursts[b];
    FillShapeIn(img, CircleArea(f.x, f.y, f.r), Circle(f.x, f.y, f.r), Flat(f.rgb), 0.12);
    for (int k = 0; k < 36; ++k) {
      double a = k * 3.14159265358979 / 18, px = f.x + f.r * std::cos(a), py = f.y + f.r * std::sin(a);
      auto ray = [=](double x, double y) {
        // Projects the point onto the line from the burst's centre to the outer end and limits t
        // to 0.4..1, which leaves the middle free: for radius 120 the ray runs from 48 to 120
        // pixels out.
        double vx = px - f.x, vy = py - f.y,
               t = std::clamp(((x - f.x) * vx + (y - f.y) * vy) / (vx * vx + vy * vy), 0.4, 1.0);
        return std::hypot(x - (f.x + t * vx), y - (f.y + t * vy)) < 1.6;
      };
      // The ray's inner end. Together with the outer end it gives a small rectangle, widened by a
      // few pixels for the ray's thickness, to limit the fill.
      double rx0 = f.x + 0.4 * (px - f.x), ry0 = f.y + 0.4 * (py - f.y);
      FillShapeIn(img,
                  Rect{int(std::min(rx0, px)) - 3, int(std::min(ry0, py)) - 3, int(std::max(rx0, px)) + 4,
                       int(std::max(ry0, py)) + 4},
                  ray, Flat(f.rgb), 0.9);
      FillShapeIn(img, CircleArea(px, py, 3), Circle(px, py, 3), Flat(0xFFFFFF));
    }
  }
}

// A picture taller than the screen: the night sky above, the garden at dawn below.
void BuildScroll(GameOutput& out, CGfb& img) {
  // The caller passes an empty picture and gets it back painted, to make the thumbnail from the
  // same pixels.
  img.Create(kW, 1200);
  VerticalGradient(img, Ramp{{{0, 0x05081C}, {0.4, 0x2B2F5E}, {0.65, 0xC9607A}, {0.85, 0xF7B267}, {1, 0x4A6A3A}}});
  Lcg rnd{31};
  for (int i = 0; i < 300; ++i) {
    double x = rnd.Next() * kW, y = rnd.Next() * 500, r = 0.8 + rnd.Next() * 1.6;
    FillShapeIn(img, CircleArea(x, y, r), Circle(x, y, r), Flat(0xFFFFFF), 0.4 + 0.6 * rnd.Next());
  }
  FillShapeIn(
      img, Rect{0, 1000, kW, 1200},
      [](double x, double y) { return y > 1060 + 30 * std::sin(x / 80) + 14 * std::sin(x / 29); },
      Shade(0x3A5A2A, 0x1A2A10, 1200));
  for (int i = 0; i < 40; ++i) {
    double x = rnd.Next() * kW, y = 1100 + rnd.Next() * 90, r = 6 + rnd.Next() * 6;
    FillShapeIn(img, CircleArea(x, y, r), Circle(x, y, r), Flat(i % 2 ? 0xF7C6D9 : 0xFFF4B0));
  }
  out.Put("gfb/ev/eve02_01.gfb", EncodeGfb(img));
}

// Each heroine's ending picture: her colours, her large figure, and a
// second variant with the morning light and a caption.
void BuildEndings(GameOutput& out, FontService* fonts) {
  for (const Heroine& h : Heroines()) {
    for (int v = 1; v <= 2; ++v) {
      CGfb img;
      img.Create(kW, kH);
      Rgb c = Rgb::Of(h.dress);
      auto tone = [&](double k, uint32_t with) {
        Rgb m = c.Lerp(Rgb::Of(with), k);
        return uint32_t(m.r) << 16 | uint32_t(m.g) << 8 | uint32_t(m.b);
      };
      VerticalGradient(img, Ramp{{{0, tone(0.7, 0x1B2A5A)}, {0.6, tone(0.5, 0xF7B267)}, {1, tone(0.6, 0xFFFFFF)}}});
      if (v == 2) {
        // Seeding from the key's first letter varies the light spots between heroines with
        // different initials and keeps them the same between builds.
        Lcg rnd{uint32_t(h.key[0]) * 7};
        for (int i = 0; i < 70; ++i) {
          double x = rnd.Next() * kW, y = rnd.Next() * kH, r = 3 + rnd.Next() * 7;
          FillShapeIn(img, CircleArea(x, y, r), Circle(x, y, r), Flat(0xFFF4E0), 0.6);
        }
      }
      // Centres the figure: half of the 300 wide design at scale 1.15 is 172.5, which puts its
      // left edge at 227.5.
      PaintHeroine(img, h, 1.15, 400 - 150 * 1.15, 40);
      if (v == 2 && fonts) {
        Panel(img, 0, 520, kW, 600, 0, 0x000000, 0x000000, 0.35);
        Centred(img, fonts, kMincho, 30, std::string(h.name) + "の朝", 400, 548, 0xFFF4E0, true);
        Centred(img, fonts, kGothic, 14, std::string(h.english) + "'s morning", 400, 582, 0xFFFFFF);
      }
      char name[64];
      std::snprintf(name, sizeof name, "gfb/ev/%s01_%02d.gfb", h.key, v);
      out.Put(name, EncodeGfb(img));
    }
  }
}

// Gallery thumbnails (150 x 110, three states) of the event pictures and
// recollection thumbnails of the scenes, made from the pictures themselves.
void PutThumbnail(GameOutput& out, FontService* fonts, const std::string& stem, const CBmp& picture,
                  const std::string& label) {
  for (int s = 0; s < 3; ++s) {
    CGfb t;
    t.Create(150, 110);
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 150; ++x) {
        // Point samples of the picture's middle 8/15 x 8/11 area, brightened under the pointer.
        uint32_t p = picture.PixelAt(x * picture.Width() / 150, y * picture.Height() / 110);
        Rgb col = Rgb::Of(p & 0xFFFFFF);
        if (s == 1) col = col.Lerp(Rgb{255, 255, 255}, 0.2);
        if (s == 2) col = col.Lerp(Rgb{0, 0, 0}, 0.25);
        t.SetPixel(x, y, Pixel(col));
      }
    // Strip and label follow the tint, so the lettering is equally bright in all three states; the
    // frame comes last and covers the strip's ends.
    Panel(t, 0, 88, 150, 110, 0, 0x000000, 0x000000, 0.55);
    Centred(t, fonts, kGothic, 12, label, 75, 99, 0xFFFFFF);
    uint32_t frame = s == 0 ? 0xE8E4FF : s == 1 ? 0xFFD27A : 0xF08A7E;
    for (int i = 0; i < 150; ++i) t.SetPixel(i, 0, 0xFF000000u | frame), t.SetPixel(i, 109, 0xFF000000u | frame);
    for (int i = 0; i < 110; ++i) t.SetPixel(0, i, 0xFF000000u | frame), t.SetPixel(149, i, 0xFF000000u | frame);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%02d.gfb", s + 1);
    out.Put(stem + suffix, EncodeGfb(t));
  }
}

}  // namespace

void BuildPictures(GameOutput& out, FontService* fonts) {
  out.Put("gfb/bg/black.gfb", Background([](CBmp& img) { VerticalGradient(img, Ramp{{{0, 0x000000}}}); }));
  out.Put("gfb/bg/white.gfb", Background([](CBmp& img) { VerticalGradient(img, Ramp{{{0, 0xFFFFFF}}}); }));
  out.Put("gfb/bg/dawn.gfb", Background(PaintDawn));
  out.Put("gfb/bg/sea.gfb", Background(PaintSea));
  out.Put("gfb/bg/night.gfb", Background(PaintNight));
  out.Put("gfb/bg/festival.gfb", Background(PaintFestival));
  // Other formats: two backgrounds as JPEG, one as BMP.
  CGfb school, sunset, room;
  school.Create(kW, kH), sunset.Create(kW, kH), room.Create(kW, kH);
  PaintSchool(school), PaintSunset(sunset), PaintRoom(room);
  out.Put("gfb/bg/school.jpg", EncodeJpeg(school));
  out.Put("gfb/bg/sunset.jpg", EncodeJpeg(sunset));
  out.Put("gfb/bg/room.bmp", EncodeBmp(room));
  // The title card, also the base of the title page (stored plain there, scrambled here).
  CGfb title;
  title.Create(kW, kH);
  PaintTitle(title, fonts);
  title.scrambleFlag = 1;
  out.Put("gfb/bg/title.gfb", EncodeGfb(title));
  BuildRules(out);
  BuildEngineRules(out);
  BuildStar(out);
  // Event pictures with their variants, the scrolling picture, the thumbnails.
  for (int v = 1; v <= 3; ++v) {
    CGfb fw;
    fw.Create(kW, kH);
    PaintFireworks(fw, v);
    char name[64];
    std::snprintf(name, sizeof name, "gfb/ev/eve01_%02d.gfb", v);
    out.Put(name, EncodeGfb(fw));
    if (v == 3) PutThumbnail(out, fonts, "gfb/system/eve01_", fw, "花火");
  }
  // The scrolling picture is seen in the epilogue and unlocks its gallery slot.
  CGfb garden;
  BuildScroll(out, garden);
  PutThumbnail(out, fonts, "gfb/system/eve02_", garden, "夜明けの庭");
  BuildEndings(out, fonts);
  // The ending thumbnails come from a picture painted here, with the figure placed as in
  // BuildEndings but a plain gradient behind it. One preview serves both sets of thumbnails.
  for (const Heroine& h : Heroines()) {
    CGfb preview;
    preview.Create(kW, kH);
    VerticalGradient(preview, Ramp{{{0, h.dress}, {1, 0xFFF4E0}}});
    PaintHeroine(preview, h, 1.15, 400 - 150 * 1.15, 40);
    PutThumbnail(out, fonts, std::string("gfb/system/") + h.key + "01_", preview, h.name);
    // Only the key's first two characters enter this name, so heroines must differ in them or
    // their thumbnails would ask for the same file names.
    PutThumbnail(out, fonts, std::string("gfb/system/scene_") + std::string(h.key, 2) + "01", preview,
                 std::string(h.name) + "の朝");
  }
  const struct {
    const char* fn;
    void (*paint)(CBmp&);
    const char* label;
  } scenes[] = {{"scene_co01", PaintDawn, "夜明けの約束"},
                {"scene_co02", PaintSchool, "放課後"},
                {"scene_co03", PaintFestival, "夏祭り"}};
  for (const auto& s : scenes) {
    CGfb pic;
    pic.Create(kW, kH);
    s.paint(pic);
    PutThumbnail(out, fonts, std::string("gfb/system/") + s.fn, pic, s.label);
  }
}

}  // namespace sce::demo
