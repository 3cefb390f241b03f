/*
 * Paints the six heroines from simple geometry and derives their pictures from that one drawing. A
 * Shape is a point test: the helpers build, join and clip shapes in a 300 x 500 design space, and
 * Placed maps them to picture pixels. PaintHeroine layers the parts from back to front, and Badge
 * crops its result to a ringed circle. The builders then draw standing pictures, cards, map icons
 * and title pictures with these two and store them in the GameOutput.
 */
#include "Heroines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Canvas.h"
#include "Ui.h"
#include "graphics/image/Gef.h"

namespace sce::demo {

namespace {

Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; };
}
Shape Box(double l, double t, double r, double b) {
  return [=](double x, double y) { return x >= l && x < r && y >= t && y < b; };
}
// w0 and w1 are half widths, at the top t and the bottom b. The skirt goes from 78 at y 212 to 126
// at y 500, so at y 356, halfway down, it reaches 102 either side of cx.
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
// A shape of the 300 x 500 design space, scaled and moved to the picture.
Shape Placed(Shape s, double scale, double dx = 0, double dy = 0) {
  // Works backwards: the picture point is taken into the design space and tested there, so the
  // shapes themselves stay unscaled. With scale 0.5 and dx 10, picture x 85 tests design x 150.
  return [=](double x, double y) { return s((x - dx) / scale, (y - dy) / scale); };
}
std::function<Rgb(double)> Flat(uint32_t rgb) {
  return [c = Rgb::Of(rgb)](double) { return c; };
}
std::function<Rgb(double)> Shade(uint32_t top, uint32_t bottom, double from, double to) {
  Ramp r{{{0, top}, {1, bottom}}};
  // from and to are rows of the picture, not of the design space, because the fill asks for
  // colours by picture row; callers therefore pass dy + row * s. The max keeps the division valid
  // when both rows coincide.
  return [=](double y) { return r.At((y - from) / std::max(1.0, to - from)); };
}
uint32_t Darker(uint32_t rgb, double k) {
  Rgb c = Rgb::Of(rgb).Lerp(Rgb{}, k);
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}
uint32_t Lighter(uint32_t rgb, double k) {
  Rgb c = Rgb::Of(rgb).Lerp(Rgb{255, 255, 255}, k);
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// The back hair, behind the body, by style.
Shape BackHair(HairStyle s) {
  switch (s) {
    case HairStyle::Long:
      return Union({Circle(150, 95, 56), Clip(Ellipse(150, 190, 74, 150), 90, 330)});
    case HairStyle::TwinTails:
      return Union({Circle(150, 95, 55), Ellipse(78, 170, 24, 95), Ellipse(222, 170, 24, 95), Circle(96, 72, 16),
                    Circle(204, 72, 16)});
    case HairStyle::Short:
      return Union({Circle(150, 92, 54), Clip(Ellipse(150, 120, 58, 50), 90, 160)});
    case HairStyle::Ponytail:
      return Union({Circle(150, 95, 55), Ellipse(205, 150, 22, 90), Circle(196, 52, 18)});
    case HairStyle::Bob:
      return Union({Circle(150, 96, 58), Clip(Ellipse(150, 130, 66, 60), 90, 185)});
    case HairStyle::Braid:
      return Union({Circle(150, 95, 55), Ellipse(104, 200, 16, 70), Circle(104, 268, 12), Ellipse(196, 200, 16, 70),
                    Circle(196, 268, 12)});
  }
  // Reached only by a value outside the enumerators; the plain head circle keeps the function
  // returning a usable shape.
  return Circle(150, 95, 55);
}

// A heroine in the design space, drawn into img at scale s, offset (dx, dy).
}  // namespace

// The order of the put calls is the depth order, each part covering what was painted before: the
// back hair has to come first, the ribbon after the collar, the shine after the eyes, and the
// bangs last so that they fall over the face.
void PaintHeroine(CBmp& img, const Heroine& h, double s, double dx, double dy) {
  Shape dress = Union({Box(136, 130, 164, 180), Ellipse(150, 212, 78, 46), Trapezoid(150, 212, 500, 78, 126)});
  // A triangle pointing down: its half width shrinks from 37.8 at y 168 to nothing at y 222.
  Shape collar = [](double x, double y) { return y >= 168 && y < 222 && std::abs(x - 150) <= (222 - y) * 0.7; };
  Shape ribbon = Union({Ellipse(138, 214, 12, 8), Ellipse(162, 214, 12, 8), Circle(150, 214, 5)});
  Shape face = Circle(150, 108, 40);
  Shape bangs = Union({Clip(Circle(150, 86, 47), 0, 86), Clip(Ellipse(118, 92, 16, 26), 60, 112),
                       Clip(Ellipse(182, 92, 16, 26), 60, 112)});
  Shape eyes = Union({Ellipse(134, 112, 5.5, 7.5), Ellipse(166, 112, 5.5, 7.5)});
  Shape shine = Union({Circle(136, 109, 2), Circle(168, 109, 2)});
  Shape blush = Union({Ellipse(124, 126, 8, 4), Ellipse(176, 126, 8, 4)});
  Shape mouth = [](double x, double y) {
    double dxm = x - 150, yy = 132 + dxm * dxm / 60;
    return std::abs(dxm) < 7 && y >= yy && y < yy + 2;
  };
  // Each part is looked for only inside its box of the design space.
  auto put = [&](double l, double t, double r, double b, Shape shape, std::function<Rgb(double)> colour,
                 double opacity = 1.0) {
    // The margins make up for int() dropping fractions, so no edge pixel is missed. At scale 0.84
    // the face spans x 88.2 to 163.8 and gets columns 87 up to, but not including, 165. A shape
    // that outgrows the box given to put is cut off, so both must be changed together.
    Rect area{int(dx + l * s) - 1, int(dy + t * s) - 1, int(dx + r * s) + 2, int(dy + b * s) + 2};
    FillShapeIn(img, area, Placed(shape, s, dx, dy), colour, opacity);
  };
  put(40, 20, 260, 350, BackHair(h.style), Shade(Lighter(h.hair, 0.1), Darker(h.hair, 0.35), dy, dy + 330 * s));
  put(20, 125, 280, 500, dress, Shade(Lighter(h.dress, 0.15), Darker(h.dress, 0.4), dy + 130 * s, dy + 500 * s));
  put(110, 165, 190, 225, collar, Flat(0xF4F2FA));
  put(120, 200, 180, 230, ribbon, Flat(h.accent));
  put(105, 63, 195, 153, face, Flat(0xF6D2C0));
  put(110, 118, 190, 134, blush, Flat(0xF09A9A), 0.45);
  put(125, 100, 175, 125, eyes, Shade(Darker(h.accent, 0.2), Darker(h.accent, 0.7), dy + 104 * s, dy + 120 * s));
  put(130, 104, 175, 115, shine, Flat(0xFFFFFF));
  put(140, 128, 160, 142, mouth, Flat(0xB0505A));
  put(95, 35, 205, 125, bangs, Shade(Lighter(h.hair, 0.2), h.hair, dy + 40 * s, dy + 110 * s));
}

namespace {

struct Size {
  const char* marker;
  double scale;
};
// Small, medium and large as the size-change actions expect them (84 % and
// 117 % of the medium picture).
constexpr Size kSizes[] = {{"ws", 0.84}, {"wm", 1.0}, {"wl", 1.17}};

void BuildStanding(GameOutput& out) {
  bool first = true;
  for (const Heroine& h : Heroines()) {
    for (const Size& sz : kSizes) {
      // The canvas is the whole design space at this scale, so PaintHeroine can keep its zero
      // offset.
      int w = int(300 * sz.scale), ht = int(500 * sz.scale);
      std::string path = std::string("gfb/chara/") + sz.marker + "_" + h.key;
      Bytes b;
      if (first) {
        CGef img;
        img.Create(w, ht);
        PaintHeroine(img, h, sz.scale);
        img.Encode(b);
        out.Put(path + ".gef", std::move(b));
      } else {
        auto imgOwner = Blank(w, ht);
        CGfb& img = *imgOwner;
        PaintHeroine(img, h, sz.scale);
        out.Put(path + ".gfb", EncodeGfb(img));
      }
    }
    // Cleared only after the size loop, so the first heroine is stored as GEF in all three sizes.
    first = false;
  }
}

// A round portrait badge of a heroine: her face and shoulders in a ring.
std::unique_ptr<CGfb> Badge(const Heroine& h, int size, uint32_t ring, double ringWidth, bool grey) {
  // Ring and background go straight into img, but the heroine is painted into a picture of her own
  // and copied through the inner circle. Painted directly, her hair and dress would run over the
  // ring.
  auto imgOwner = Blank(size, size);
  CGfb& img = *imgOwner;
  double c = size / 2.0, r = c - 1;
  FillShape(img, Circle(c, c, r), Flat(ring));
  FillShape(img, Circle(c, c, r - ringWidth), Shade(Lighter(h.dress, 0.6), Lighter(h.dress, 0.25), 0, size));
  auto innerOwner = Blank(size, size);
  CGfb& inner = *innerOwner;
  // The badge spans 150 design units, and the offsets put design point (150, 100), in the middle
  // of the face, at its centre. For size 90, s is 0.6 and the offset is (-45, -15).
  double s = size / 150.0;
  PaintHeroine(inner, h, s, c - 150 * s, c - 100 * s);
  Shape clip = Circle(c, c, r - ringWidth);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint32_t p = inner.PixelAt(x, y);
      // Skips pixels the heroine left empty, so the background shows there. The added 0.5 tests
      // the centre of the pixel.
      if (!(p >> 24) || !clip(x + 0.5, y + 0.5)) continue;
      Rgb col = Rgb::Of(p & 0xFFFFFF);
      if (grey) {
        // A weighted brightness, then moved 40 % towards a bluish grey: pure white ends as (189,
        // 189, 193).
        double g = 0.3 * col.r + 0.59 * col.g + 0.11 * col.b;
        col = Rgb{g, g, g}.Lerp(Rgb{90, 90, 100}, 0.4);
      }
      // Fills a single pixel, with its own alpha as the opacity, so that partly covered edge
      // pixels blend into the background.
      FillShapeIn(
          img, Rect{x, y, x + 1, y + 1}, [](double, double) { return true; }, [=](double) { return col; },
          (p >> 24) / 255.0);
    }
  return imgOwner;
}

// CharSelect: 100 x 130 cards with the heroine's badge and name; four states.
void BuildCharSelect(GameOutput& out, FontService* fonts) {
  for (const Heroine& h : Heroines()) {
    // The state s changes the look by number: 1 has a larger badge and thicker ring, 2 shifts
    // badge and name slightly down and right, 3 is grey and dimmed. File numbers start at 1, so
    // state 0 of "aoi" is aoi_01.gfb.
    for (int s = 0; s < 4; ++s) {
      auto imgOwner = Blank(110, 140);
      CGfb& img = *imgOwner;
      const uint32_t rings[] = {0xFFFFFF, 0xFFD27A, 0xF08A7E, 0x707078};
      Panel(img, 0, 0, 110, 140, 14, s == 3 ? 0x505058 : Lighter(h.dress, 0.3),
            s == 3 ? 0x303036 : Darker(h.dress, 0.3), s == 3 ? 0.6 : 0.9);
      auto badgeOwner = Badge(h, s == 1 ? 96 : 90, rings[s], s == 1 ? 5 : 3, s == 3);
      CGfb& badge = *badgeOwner;
      // Centres the badge in the 110 columns: 96 wide leaves 7 on each side, 90 leaves 10. State 2
      // adds one column for its shift.
      int off = s == 1 ? 7 : (s == 2 ? 11 : 10);
      for (int y = 0; y < badge.Height(); ++y)
        for (int x = 0; x < badge.Width(); ++x) {
          uint32_t p = badge.PixelAt(x, y);
          if (p >> 24) img.SetPixel(x + off, y + (s == 2 ? 8 : 6), p | 0xFF000000u);
        }
      Centred(img, fonts, kGothic, 16, h.name, 55 + (s == 2), 121 + (s == 2), s == 3 ? 0x9090A0 : 0xFFFFFF, true);
      char name[64];
      std::snprintf(name, sizeof name, "gfb/system/%s_%02d.gfb", h.key, s + 1);
      out.Put(name, EncodeGfb(img));
    }
  }
}

// SetMap icons (48 x 48): a01..a04 a gentle bob (the idle loop), b01..b04 a
// jump with a growing ring (the reaction).
void BuildMapIcons(GameOutput& out) {
  for (const Heroine& h : Heroines()) {
    for (int f = 0; f < 4; ++f) {
      for (char series : {'a', 'b'}) {
        auto imgOwner = Blank(48, 48);
        CGfb& img = *imgOwner;
        // Series b shrinks the badge through 40, 38, 36 and 34 pixels while its ring widens from 3
        // to 6; series a keeps one size and moves only by lift.
        auto badgeOwner = Badge(h, series == 'a' ? 40 : 40 - 2 * f, series == 'a' ? 0xFFFFFF : 0xFFD27A,
                                series == 'a' ? 2 : 3 + f, false);
        CGfb& badge = *badgeOwner;
        // Series a is raised by 2 pixels in the two middle frames. Series b follows half a sine
        // wave, which rounds to 0, 5, 5, 0, so it starts and lands at rest.
        int lift = series == 'a' ? (f == 1 || f == 2 ? 2 : 0) : int(std::lround(6 * std::sin(f * 3.14159 / 3)));
        // Drawn before the badge so that it lies behind it. The radius goes 14, 17, 20, 23,
        // staying inside the 48-pixel icon, while the opacity falls from 0.5 to 0.2; in the first
        // frame the badge hides it.
        if (series == 'b') FillShape(img, Circle(24, 24, 14 + 3 * f), Flat(0xFFE9A0), 0.5 - 0.1 * f);
        // The last term centres a shrunken badge in the 40 rows from row 4, so shrinking alone
        // does not move it. The highest position is row 0, in series b at f 1: 4 - 5 + 1.
        int ox = (48 - badge.Width()) / 2, oy = 4 - lift + (40 - badge.Height()) / 2;
        for (int y = 0; y < badge.Height(); ++y)
          for (int x = 0; x < badge.Width(); ++x) {
            uint32_t p = badge.PixelAt(x, y);
            if (p >> 24 && oy + y >= 0 && oy + y < 48) img.SetPixel(ox + x, oy + y, p);
          }
        char name[64];
        std::snprintf(name, sizeof name, "gfb/system/%s_%c%02d.gfb", h.key, series, f + 1);
        out.Put(name, EncodeGfb(img));
      }
    }
  }
}

// The second title: heroine buttons "t2_" + key and portraits t2_01..t2_06.
void BuildSecondTitle(GameOutput& out, FontService* fonts) {
  // Turns the heroine's index into the number in her portrait's file name: index 0, "aoi", is
  // stored as t2_05.gfb and index 5, "yui", as t2_01.gfb. The buttons use her key and need no such
  // table.
  const int portraitOf[6] = {5, 2, 3, 4, 6, 1};
  for (size_t k = 0; k < 6; ++k) {
    const Heroine& h = Heroines()[k];
    for (int s = 0; s < 3; ++s) {
      auto imgOwner = Blank(100, 120);
      CGfb& img = *imgOwner;
      const uint32_t rings[] = {0xFFFFFF, 0xFFD27A, 0xF08A7E};
      auto badgeOwner = Badge(h, 88, rings[s], s ? 5 : 3, false);
      CGfb& badge = *badgeOwner;
      for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 88; ++x)
          if (uint32_t p = badge.PixelAt(x, y); p >> 24) img.SetPixel(x + 6, y + 2, p);
      Centred(img, fonts, kGothic, 15, h.name, 50, 104, 0xFFFFFF, true);
      char name[64];
      std::snprintf(name, sizeof name, "gfb/system/t2_%s%02d.gfb", h.key, s + 1);
      out.Put(name, EncodeGfb(img));
    }
    auto portraitOwner = Blank(500, 390);
    CGfb& portrait = *portraitOwner;
    Panel(portrait, 0, 0, 500, 390, 18, Lighter(h.dress, 0.55), Lighter(h.dress, 0.15), 0.85);
    // At 0.9 she is 270 wide, so 250 - 135 centres her in the 500 columns. Her design space would
    // end at row 460, below the 390 rows of the picture, so the lower skirt is cut off.
    PaintHeroine(portrait, h, 0.9, 250 - 135, 10);
    Text(portrait, fonts, kMincho, 30, h.name, 24, 320, 0xFFFFFF);
    Text(portrait, fonts, kGothic, 16, h.english, 26, 356, 0xFFF4E0);
    char name[64];
    std::snprintf(name, sizeof name, "gfb/system/t2_%02d.gfb", portraitOf[k]);
    out.Put(name, EncodeGfb(portrait));
  }
}

}  // namespace

const std::array<Heroine, 6>& Heroines() {
  // Built on the first call and shared by reference afterwards. The order matters inside this
  // program too: the first entry gets the GEF pictures, and portraitOf is indexed by position.
  static const std::array<Heroine, 6> list = {{
      {"aoi", "葵", "Aoi", 0x4A2540, 0xC25B7A, 0x7A3A9A, HairStyle::Long, 60},
      {"hin", "陽菜", "Hina", 0x8A5A2A, 0xF2994A, 0xD0562A, HairStyle::TwinTails, 80},
      {"mio", "澪", "Mio", 0x1C2038, 0x3F6FB5, 0x2A4A8A, HairStyle::Braid, 45},
      {"rin", "凛", "Rin", 0xB8BCD0, 0x3E8E6A, 0x2F6A4A, HairStyle::Short, 35},
      {"sak", "咲", "Saki", 0xA0302A, 0xE8C547, 0xC04A2A, HairStyle::Ponytail, 70},
      {"yui", "結衣", "Yui", 0xE0C89A, 0x8E6BBF, 0x6A4A9A, HairStyle::Bob, 55},
  }};
  return list;
}

void BuildHeroinePictures(GameOutput& out, FontService* fonts) {
  BuildStanding(out);
  BuildCharSelect(out, fonts);
  BuildMapIcons(out);
  BuildSecondTitle(out, fonts);
}

}  // namespace sce::demo
