// The message window, the choices, the map and the title page.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Heroines.h"
#include "MenuPictures.h"
#include "Ui.h"

namespace sce::demo {

namespace {

void Put(GameOutput& out, const std::string& path, const CGfb& img) { out.Put(path, EncodeGfb(img)); }

void BuildWindow(GameOutput& out, FontService* fonts) {
  // 800 x 150 at (0, 450): a translucent night-blue glass with a light rule on top.
  auto frameOwner = Blank(800, 150);
  CGfb& frame = *frameOwner;
  Panel(frame, 6, 4, 794, 146, 14, 0x1A2250, 0x0C1030, 0.78);
  // The rule is 2 pixels high, so 1 is the largest radius RoundBox can take here.
  Panel(frame, 14, 8, 786, 10, 1, 0xF7B267, 0xF7B267, 0.7);
  Put(out, "gfb/system/txt_base.gfb", frame);
  // The name plate, 160 x 32 at (20, 414).
  auto plateOwner = Blank(160, 32);
  CGfb& plate = *plateOwner;
  Panel(plate, 0, 0, 160, 32, 10, 0xE0705A, 0x9A3A5A, 0.95);
  // Inset by 2 over the first panel, which stays visible as a rim. The radius shrinks by the same
  // 2, so both corners share a centre.
  Panel(plate, 2, 2, 158, 30, 8, 0x3A2A5A, 0x241A40, 0.95);
  Put(out, "gfb/system/name.gfb", plate);
  // The window's buttons at (747, 495 + 34 n): hide, auto, menu.
  const char* labels[] = {"HIDE", "AUTO", "MENU"};
  for (int n = 0; n < 3; ++n) {
    char stem[64];
    std::snprintf(stem, sizeof stem, "gfb/system/txt_bt%02d", n + 1);
    // PutButton appends the state, so the first button becomes txt_bt0101.gfb to txt_bt0103.gfb.
    // The size of 11 replaces the 13 that a height of 30 would give.
    PutButton(out, fonts, stem, 46, 30, labels[n], MenuPalette(), false, 11);
  }
  // The click-wait mark at (700, 560): a star that turns and glows, four frames.
  for (int f = 0; f < 4; ++f) {
    auto markOwner = Blank(24, 24);
    CGfb& mark = *markOwner;
    // The radius runs 9, 11, 11, 9 for the glow. The star looks the same after a quarter turn
    // (about 1.57), so four steps of 0.4 bring the last frame round to the first almost without a
    // jump.
    double r = 9 + (f == 1 || f == 2 ? 2 : 0), turn = f * 0.4;
    auto star = [=](double x, double y) {
      double dx = x - 12, dy = y - 12, a = std::atan2(dy, dx) + turn, d = std::hypot(dx, dy);
      // The cosine of twice the angle peaks four times a turn, giving four points, and the cube
      // makes them slim. With r = 11 the edge runs from 6.05 to 11, which still fits the 12 pixels
      // from centre to border.
      double edge = r * (0.55 + 0.45 * std::pow(std::abs(std::cos(2 * a)), 3));
      return d <= edge;
    };
    FillShape(mark, star, [](double) { return Rgb::Of(0xFFE2A0); });
    // Painted after the star, which would otherwise cover this white core.
    FillShape(
        mark, [](double x, double y) { return std::hypot(x - 12, y - 12) <= 2.5; },
        [](double) { return Rgb::Of(0xFFFFFF); });
    char name[64];
    std::snprintf(name, sizeof name, "gfb/system/txt_ani%02d.gfb", f + 1);
    Put(out, name, mark);
  }
}

void BuildSelect(GameOutput& out) {
  // 500 x 40, the text drawn over them by the engine.
  auto offOwner = Blank(500, 40), onOwner = Blank(500, 40);
  CGfb &off = *offOwner, &on = *onOwner;
  // Both pictures use the same boxes, so switching between them changes the colours but not the
  // outline.
  Panel(off, 0, 0, 500, 40, 12, 0xE8E4FF, 0xE8E4FF, 0.5);
  Panel(off, 2, 2, 498, 38, 10, 0x2B3A67, 0x1A2342, 0.88);
  Panel(on, 0, 0, 500, 40, 12, 0xFFFFFF, 0xFFFFFF, 0.95);
  Panel(on, 2, 2, 498, 38, 10, 0xF08A7E, 0xC8506A, 1.0);
  Put(out, "gfb/system/sel_off.gfb", off);
  Put(out, "gfb/system/sel_on.gfb", on);
}

// The town map of SetMap: ten places, each labelled near its anchor.
void BuildMap(GameOutput& out, FontService* fonts) {
  auto mapOwner = Blank(800, 600);
  CGfb& map = *mapOwner;
  VerticalGradient(map, Ramp{{{0, 0xCFE8C0}, {0.7, 0xB8DDA8}, {1, 0xA8D0E8}}});
  // The sea along the bottom right, a river, roads.
  FillShapeIn(
      map, Rect{0, 300, 800, 600}, [](double x, double y) { return y > 520 - 0.25 * x + 20 * std::sin(x / 60); },
      [](double) { return Rgb::Of(0x6FB0E0); });
  // The centre line swings 40 either side of x = 420 and the river reaches 10 further, which is
  // exactly the 370 to 470 of the area.
  FillShapeIn(
      map, Rect{370, 0, 470, 600}, [](double x, double y) { return std::abs(x - (420 + 40 * std::sin(y / 70))) < 10; },
      [](double) { return Rgb::Of(0x8CC4EA); }, 0.9);
  // Makes the shape of a road between two points. t is how far along the segment the nearest point
  // lies, and clamping it gives round ends: from (0, 0) to (100, 0), the point (103, 0) is 3 away
  // and inside, (110, 0) is outside. The two ends must differ, or the division is by zero. The
  // inner lambda copies the coordinates because it is called after road has returned.
  auto road = [](double x0, double y0, double x1, double y1) {
    return [=](double x, double y) {
      double vx = x1 - x0, vy = y1 - y0, t = ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy);
      t = std::clamp(t, 0.0, 1.0);
      return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy)) < 5;
    };
  };
  // Top-left corners of the places; adding 24 gives the centre used for roads and discs. The links
  // and names below refer to places by their position here, so a change of order must be made in
  // all three.
  const int anchor[10][2] = {{60, 310},  {164, 190}, {220, 360}, {300, 70},  {290, 260},
                             {280, 450}, {385, 365}, {445, 230}, {495, 330}, {638, 395}};
  const int links[][2] = {{0, 1}, {0, 2}, {1, 4}, {3, 4}, {4, 2}, {2, 5}, {4, 6}, {6, 8}, {7, 8}, {8, 9}, {4, 7}};
  for (auto [a, b] : links) {
    int x0 = anchor[a][0] + 24, y0 = anchor[a][1] + 24, x1 = anchor[b][0] + 24, y1 = anchor[b][1] + 24;
    // A link may run in either direction, as from place 4 left to place 2, so min and max sort the
    // corners. The margin of 6 covers the road's half width of 5 and a pixel more.
    FillShapeIn(map, Rect{std::min(x0, x1) - 6, std::min(y0, y1) - 6, std::max(x0, x1) + 6, std::max(y0, y1) + 6},
                road(x0, y0, x1, y1), [](double) { return Rgb::Of(0xF4EBD8); });
  }
  const char* names[10] = {"駅", "学校", "商店街", "神社", "公園", "海岸", "図書館", "丘の上", "喫茶店", "港"};
  for (int p = 0; p < 10; ++p) {
    double cx = anchor[p][0] + 24, cy = anchor[p][1] + 24;
    FillShapeIn(
        map, CircleArea(cx, cy, 30), [=](double x, double y) { return std::hypot(x - cx, y - cy) < 30; },
        [](double) { return Rgb::Of(0xFFFFFF); }, 0.55);
    // The disc's top is at anchor y - 6 and the plate ends at y - 4, so the plate is drawn later
    // to lie over the disc. The lettering's centre, y - 15, is the middle of the plate.
    Panel(map, cx - 40, anchor[p][1] - 26, cx + 40, anchor[p][1] - 4, 8, 0x2B3A67, 0x1A2342, 0.85);
    Centred(map, fonts, kGothic, 15, names[p], cx, anchor[p][1] - 15, 0xFFFFFF);
  }
  Panel(map, 560, 20, 780, 90, 12, 0x1A2250, 0x0C1030, 0.85);
  Text(map, fonts, kMincho, 24, "日曜日の約束", 584, 30, 0xFFF4E0);
  Text(map, fonts, kGothic, 14, "Sunday: where will you go?", 584, 62, 0xD8D0F0);
  Put(out, "gfb/system/map.gfb", map);
}

void PaintTitleBase(CBmp& img, FontService* fonts, bool night) {
  if (night)
    VerticalGradient(img, Ramp{{{0, 0x05081C}, {0.6, 0x16305A}, {1, 0x2F86C0}}});
  else
    VerticalGradient(img, Ramp{{{0, 0x2A1B3D}, {0.6, 0x44318D}, {1, 0xE98074}}});
  // A fixed seed for each version keeps the stars in the same places in every build.
  uint32_t seed = night ? 19 : 11;
  for (int i = 0; i < (night ? 140 : 40); ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The shift discards the low bits, which repeat quickly in a generator of this kind. Each star
    // takes two steps, one for x and one for y.
    double x = (seed >> 8) % 800;
    seed = seed * 1664525u + 1013904223u;
    // Stars stay above y = 323, clear of the hills, whose crest rises no higher than 343. Their
    // radii cycle through 0.8, 1.3, 1.8 and 2.3.
    double y = (seed >> 8) % 320, r = 0.8 + (i % 4) * 0.5;
    FillShapeIn(
        img, CircleArea(x, y, r), [=](double px, double py) { return std::hypot(px - x, py - y) <= r; },
        [](double) { return Rgb::Of(0xFFFFFF); }, 0.7);
  }
  // Hills and the garden's trees against the sky.
  FillShapeIn(
      img, Rect{0, 340, 800, 600},
      [](double x, double y) { return y > 380 + 25 * std::sin(x / 90) + 12 * std::sin(x / 33 + 1); },
      [night](double) { return Rgb::Of(night ? 0x0A1428 : 0x2A1838); }, 0.95);
  // Without fonts the title page is the sky and hills alone.
  if (!fonts) return;
  const std::string title = "あさやけの庭";
  // A dark copy 3 pixels right and down, drawn first so that the light title lies over it.
  Centred(img, fonts, kMincho, 72, title, 403, 153, 0x1A1030);
  Centred(img, fonts, kMincho, 72, title, 400, 150, 0xFFF4E0);
  Centred(img, fonts, kGothic, 22, night ? "The Garden at Daybreak  -  After the Festival" : "The Garden at Daybreak",
          400, 218, 0xE0D0FF);
  Centred(img, fonts, kGothic, 14, "sce sample game", 400, 580, 0xFFFFFF, true);
}

void BuildTitle(GameOutput& out, FontService* fonts) {
  const char* labels[] = {"はじめから", "つづきから", "せってい", "おまけ", "おわり"};
  // The letter goes into the file names and also picks sky and palette: 'a' is the dusk-coloured
  // set, 'b' the night one. Each set gives one base picture and five buttons in three states, such
  // as tit_a0101.gfb.
  for (char set : {'a', 'b'}) {
    auto baseOwner = Blank(800, 600);
    CGfb& base = *baseOwner;
    PaintTitleBase(base, fonts, set == 'b');
    Put(out, std::string("gfb/system/tit_") + set + "base.gfb", base);
    for (int b = 0; b < 5; ++b) {
      char stem[64];
      std::snprintf(stem, sizeof stem, "gfb/system/tit_%c%02d", set, b + 1);
      PutButton(out, fonts, stem, 120, 44, labels[b], set == 'a' ? TitlePaletteA() : TitlePaletteB(), false, 19);
    }
  }
}

}  // namespace

// The four steps write separate files and share no state, so their order is free. A null fonts is
// passed on and leaves the pictures without lettering.
void BuildWindowPictures(GameOutput& out, FontService* fonts) {
  BuildWindow(out, fonts);
  BuildSelect(out);
  BuildMap(out, fonts);
  BuildTitle(out, fonts);
}

}  // namespace sce::demo
