// The pixel kernels: the clipping step, the formulas at their edges, and every
// vectorised kernel against the scalar reference on random surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/surface/Blit.h"

namespace sce {
namespace {

// A bottom-up 32-bit pixel buffer addressed in top-down picture coordinates.
struct Pixels {
  // The size is kept beside the bytes because At() needs the height to turn a picture line into a
  // memory row.
  int w = 0, h = 0;
  std::vector<uint8_t> bytes;
  // The vector zeroes its bytes, so a fresh buffer is transparent black. Rows have no padding:
  // each is exactly width * 4 bytes, and the width is widened to size_t before it is multiplied.
  Pixels(int width, int height) : w(width), h(height), bytes(static_cast<size_t>(width) * height * 4) {}
  // Line y lies in memory row h - 1 - y: in a 13 x 9 buffer the top left pixel starts at byte (8 *
  // 13 + 0) * 4 = 416. Nothing checks the range, so x and y must lie inside the buffer.
  uint8_t* At(int x, int y) { return bytes.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 4; }
  Rect Bounds() const { return {0, 0, w, h}; }
};

// Random bytes with the extremes 0 and 255 much more frequent than chance,
// so that saturation and the m = 255 / alpha = 0 paths are hit.
void Randomise(Pixels& p, std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 7), any(0, 255);
  for (auto& b : p.bytes) {
    // Two of the eight picks force an extreme, so 0 and 255 each come up in about one byte of
    // eight, against one in 256 for plain random bytes.
    const int k = pick(rng);
    b = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : any(rng));
  }
}

TEST(BlitSetup, ComputesOffsetsAndSkipsOfTheBottomLine) {
  CBlit b;
  // Destination 10 x 8; a 7 x 9 source at (-2, 3); clip region (1, 0)-(10, 10).
  ASSERT_TRUE(b.Setup({0, 0, 10, 8}, {-2, 3, 5, 12}, {1, 0, 10, 10}));
  // K = (1, 3)-(5, 8): 4 x 5 pixels.
  EXPECT_EQ(b.srcSkip, 12);
  // A skip is what is left of a buffer row after the drawn pixels: (7 - 4) * 4 = 12 bytes in the
  // source above, (10 - 4) * 4 = 24 here.
  EXPECT_EQ(b.dstSkip, 24);
  EXPECT_EQ(b.pairs, 2);
  EXPECT_EQ(b.oddBytes, 0);
  EXPECT_EQ(b.rows, 5);
  EXPECT_EQ(b.srcOffset, ((12 - 8) * 7 + 3) * 4);
  EXPECT_EQ(b.dstOffset, 4);

  ASSERT_TRUE(b.Setup({0, 0, 10, 8}, {0, 0, 10, 8}, {3, 2, 4, 3}));  // one pixel
  EXPECT_EQ(b.pairs, 0);
  // A width of one holds no whole pair; the pixel left over is counted in bytes, not in pixels.
  EXPECT_EQ(b.oddBytes, 4);
  EXPECT_EQ(b.rows, 1);
  EXPECT_EQ(b.Width(), 1);
}

TEST(BlitSetup, EmptyClipsDrawNothing) {
  struct Case {
    const char* what;
    // Right and bottom edges are exclusive: a clip that starts at x = 5 misses a source that ends
    // at 5, and (3, 3)-(3, 6) is empty although it has a height.
    Rect s, q;
  } cases[] = {
      {"clip misses the source", {0, 0, 5, 5}, {5, 0, 9, 9}},
      {"source outside the destination", {20, 0, 25, 5}, {0, 0, 30, 30}},
      {"clip outside the destination", {0, 0, 10, 8}, {-5, -5, 0, 0}},
      {"empty clip", {0, 0, 10, 8}, {3, 3, 3, 6}},
  };
  for (const auto& c : cases) {
    CBlit b;
    EXPECT_FALSE(b.Setup({0, 0, 10, 8}, c.s, c.q)) << c.what;
    Pixels d(10, 8), s(30, 30);
    std::vector<uint8_t> before = d.bytes;
    // Both buffers hold zeros and inverting a zero gives 255, so a single stray write would show
    // in the comparison below.
    EXPECT_FALSE(b.Invert(d.bytes.data(), s.bytes.data(), d.Bounds(), c.s, c.q)) << c.what;
    EXPECT_EQ(d.bytes, before) << c.what;
  }
}

TEST(BlitSetup, KernelsAddressPictureCoordinatesAndStayInsideTheClip) {
  std::mt19937 rng(7);
  Pixels d(13, 9), s(6, 7);
  Randomise(d, rng);
  Randomise(s, rng);
  const std::vector<uint8_t> before = d.bytes;
  const Rect S{4, -2, 10, 5}, Q{0, 0, 9, 4};
  CBlit b;
  ASSERT_TRUE(b.Invert(d.bytes.data(), s.bytes.data(), d.Bounds(), S, Q));
  const Rect K = S.Intersect(Q).Intersect(d.Bounds());
  for (int y = 0; y < d.h; ++y)
    for (int x = 0; x < d.w; ++x)
      for (int c = 0; c < 4; ++c) {
        const size_t i = (static_cast<size_t>(d.h - 1 - y) * d.w + x) * 4 + c;
        // All four bytes are inverted, alpha included. Outside K each byte is held to the copy
        // taken before the call.
        const int expected = K.Contains(x, y) ? 255 - s.At(x - S.left, y - S.top)[c] : before[i];
        ASSERT_EQ(d.bytes[i], expected) << x << "," << y;
      }
}

// One pixel of every kernel on chosen values, through CBlit (the active set).
struct PixelCase {
  const char* what;
  Kernel kernel;
  KernelArgs args;
  // Pixels are written as 0xAARRGGBB, so blue is the lowest byte and the first one in memory.
  uint32_t s, d, r;
  uint32_t expected;
};

// Sets the multiplier, or the level for the rule kernels, and leaves the other arguments at their
// defaults.
KernelArgs M(int m) {
  KernelArgs a;
  a.m = m;
  return a;
}
// The constants go in as red, green, blue, alpha, while a pixel's bytes lie blue first. In "add
// const saturates" 10 goes to red F5, 20 to green F0 and 30 to blue E0, which gives FF, FF and FE.
KernelArgs K(int16_t r, int16_t g, int16_t b, int16_t al) {
  KernelArgs a;
  a.k[0] = r;
  a.k[1] = g;
  a.k[2] = b;
  a.k[3] = al;
  return a;
}

// The expected values pin the rounding. Blending moves d by (s - d) * m >> 8, rounded down: from 0
// towards 255 at m = 255 that is 65025 >> 8 = 254, so it stops at FE, while from 255 towards 0 it
// is -65025 >> 8 = -255, which reaches 0. Over takes its alpha as X >> 8, so an opaque source
// gives 65025 >> 8 = FE, and half on half gives 48896 >> 8 = BF.
TEST(Kernels, FormulasAtTheirEdges) {
  // The rule blends fit m = level + rule - 255 held to 0..255: level 510 with rule 0 gives 255.
  // "add rule" at level 300 adds rule + 45 to each colour and ignores d: green 10 + 2D = 3D, blue
  // 10 + 2D + 20 = 5D. Alpha takes the rule byte without the 45: 10 + 20 = 30. "mask to alpha"
  // adds the source's blue byte to the destination's alpha, 41 + 12 = 53, and keeps the colours.
  const PixelCase cases[] = {
      {"blend m=256 copies", Kernel::Blend, M(256), 0x12345678, 0xABCDEF01, 0, 0x12345678},
      {"blend m=0 keeps", Kernel::Blend, M(0), 0x12345678, 0xABCDEF01, 0, 0xABCDEF01},
      {"blend m=255 stops short upwards", Kernel::Blend, M(255), 0xFFFFFFFF, 0x00000000, 0, 0xFEFEFEFE},
      {"blend m=255 reaches downwards", Kernel::Blend, M(255), 0x00000000, 0xFFFFFFFF, 0, 0x00000000},
      {"blend half", Kernel::Blend, M(128), 0x00FF0080, 0x80000000, 0, 0x407F0040},
      {"over opaque source", Kernel::Over, {}, 0xFF102030, 0x80F0E0D0, 0, 0xFE102030},
      {"over transparent source", Kernel::Over, {}, 0x00102030, 0x80F0E0D0, 0, 0x80F0E0D0},
      {"over on transparent dest", Kernel::Over, {}, 0x40102030, 0x00F0E0D0, 0, 0x3F102030},
      // X = 65025 - 127 * 127 = 48896; blue (200*128*255 + 100*128*127) / 48896 = 166
      {"over half on half", Kernel::Over, {}, 0x80C8C8C8, 0x80646464, 0, 0xBFA6A6A6},
      {"rule level 0 keeps", Kernel::BlendRule, M(0), 0xFFFFFFFF, 0x11223344, 0xFFFFFFFF, 0x11223344},
      {"rule 0 at level 255 keeps", Kernel::BlendRule, M(255), 0xFFFFFFFF, 0x00000000, 0x00000000, 0x00000000},
      {"rule 255 at level 255 is m=255", Kernel::BlendRule, M(255), 0xFFFFFFFF, 0x00000000, 0xFFFFFFFF, 0xFEFEFEFE},
      {"rule at level 510 is m=255", Kernel::BlendRule, M(510), 0xFFFFFFFF, 0x00000000, 0x00000000, 0xFEFEFEFE},
      {"add rule", Kernel::AddRule, M(300), 0x10F01020, 0x99999999, 0x20FF0010, 0x30FF3D5D},
      {"sub rule", Kernel::SubRule, M(300), 0x80F0A0C0, 0x99999999, 0x20FF0010, 0x60007383},
      {"add const saturates", Kernel::AddConst, K(10, 20, 30, 0), 0x80F5F0E0, 0, 0, 0x80FFFFFE},
      {"sub const saturates", Kernel::SubConst, K(10, 20, 30, 0), 0x8005F020, 0, 0, 0x8000DC02},
      {"add const wide constants", Kernel::AddConst, K(-300, 300, 32767, -32768), 0x80808080, 0, 0, 0x0000FFFF},
      {"add scaled", Kernel::AddScaled, M(128), 0xFF804020, 0x10F00000, 0, 0x8FFF2010},
      {"sub scaled", Kernel::SubScaled, M(256), 0x20804020, 0x10F00000, 0, 0x00700000},
      {"src alpha 255", Kernel::BlendSrcAlpha, {}, 0xFFFFFFFF, 0x00000000, 0, 0xFEFEFEFE},
      {"src alpha 0", Kernel::BlendSrcAlpha, {}, 0x00FFFFFF, 0x11223344, 0, 0x11223344},
      {"monochrome white", Kernel::Monochrome, {}, 0xFFFFFFFF, 0, 0, 0xFDFDFDFD},
      {"monochrome offsets", Kernel::Monochrome, K(10, -300, 5, 0), 0x00FFFFFF, 0, 0, 0xFDFF00FF},
      {"mask to alpha", Kernel::MaskToAlpha, {}, 0x00000041, 0x12345678, 0, 0x53345678},
      {"invert", Kernel::Invert, {}, 0x12345678, 0, 0, 0xEDCBA987},
  };
  // The tables are called directly, so each set that is present is checked and not just the active
  // one. A null table means that the set cannot be used here.
  for (const KernelTable* table : {&ScalarKernels(), Sse2Kernels(), Avx2Kernels()}) {
    if (!table) continue;
    for (const auto& c : cases) {
      Pixels s(1, 1), d(1, 1), r(1, 1);
      auto put = [](Pixels& p, uint32_t v) {
        // Shifting the bytes out one at a time puts blue first whatever the byte order of the
        // machine; the loop that builds got undoes it in the same order.
        for (int i = 0; i < 4; ++i) p.bytes[i] = static_cast<uint8_t>(v >> (8 * i));
      };
      put(s, c.s);
      put(d, c.d);
      put(r, c.r);
      CBlit b;
      // Setup must come before the table call, because the kernel takes its offsets and counts
      // from b. One pixel gives pairs = 0 and oddBytes = 4, so the paired pixels are left to the
      // random surfaces further down.
      ASSERT_TRUE(b.Setup(d.Bounds(), s.Bounds(), d.Bounds()));
      (*table)[c.kernel](b, d.bytes.data(), s.bytes.data(), r.bytes.data(), c.args);
      uint32_t got = 0;
      for (int i = 0; i < 4; ++i) got |= static_cast<uint32_t>(d.bytes[i]) << (8 * i);
      EXPECT_EQ(got, c.expected) << table->name << ": " << c.what << std::hex << " got 0x" << got;
    }
  }
}

TEST(Kernels, CBlitClampsTheMultiplierIntoItsRange) {
  Pixels s(3, 1), d(3, 1);
  std::mt19937 rng(3);
  Randomise(s, rng);
  Randomise(d, rng);
  CBlit b;
  // No Setup is needed here, as the CBlit methods take the rectangles themselves. Held to 256 the
  // blend is an exact copy; at 255 a rising byte could stop one short, so the equality tells the
  // two limits apart.
  b.Blend(d.bytes.data(), s.bytes.data(), d.Bounds(), s.Bounds(), d.Bounds(), 999);
  EXPECT_EQ(d.bytes, s.bytes);  // as m = 256
}

// The parameter sets each kernel is run with against the reference.
std::vector<KernelArgs> ParameterEdges(Kernel k) {
  std::vector<KernelArgs> out;
  switch (k) {
    case Kernel::Blend:
    case Kernel::AddScaled:
    case Kernel::SubScaled:
    case Kernel::BlendOverBase:
    case Kernel::AddScaledOverBase:
    case Kernel::SubScaledOverBase:
      for (int m : {0, 1, 127, 128, 255, 256}) out.push_back(M(m));
      break;
    case Kernel::BlendRule:
    case Kernel::AddRule:
    case Kernel::SubRule:
    case Kernel::BlendRuleOverBase:
      // Levels run to 510, twice the range of a rule byte. 254, 255 and 256 lie around the point
      // where a rule byte of 0 begins to let the source through, and 509 and 510 around the point
      // where it reaches the full 255.
      for (int level : {0, 1, 128, 254, 255, 256, 400, 509, 510}) out.push_back(M(level));
      break;
    case Kernel::AddConst:
    case Kernel::SubConst:
      // The last two sets hold constants beyond a byte, so negative and very large sums must
      // saturate at 0 and 255 instead of wrapping.
      out = {K(0, 0, 0, 0), K(255, 255, 255, 255), K(10, 200, 37, 0), K(-300, 300, 32767, -32768), K(256, -1, 0, 5)};
      break;
    case Kernel::Monochrome:
      out = {K(0, 0, 0, 0), K(-20, 15, 300, 0), K(-32768, 32767, 0, 0)};
      break;
    default:
      out = {KernelArgs{}};
  }
  return out;
}

struct Geometry {
  int dw, dh, sw, sh;
  // The source rectangle s is in destination coordinates and must measure exactly sw x sh: Setup
  // is given no other source size, so it takes the length of a source row from this rectangle.
  Rect s, q;
};

std::vector<Geometry> Geometries(std::mt19937& rng) {
  std::vector<Geometry> out = {
      {800, 600, 800, 600, {0, 0, 800, 600}, {0, 0, 800, 600}},  // a full screen
      {37, 11, 37, 11, {0, 0, 37, 11}, {0, 0, 37, 11}},          // odd width, no skips
      {40, 10, 17, 9, {5, 1, 22, 10}, {0, 0, 40, 10}},           // odd source inside
      {40, 10, 40, 10, {0, 0, 40, 10}, {13, 0, 14, 10}},         // a one-pixel-wide clip
      {40, 10, 40, 10, {0, 0, 40, 10}, {0, 4, 40, 5}},           // a one-pixel-high clip
      {9, 9, 20, 20, {-7, -3, 13, 17}, {0, 0, 9, 9}},            // source hanging over every edge
      {1, 1, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},                  // one pixel
  };
  std::uniform_int_distribution<int> size(1, 70), off(-20, 40);
  for (int i = 0; i < 40; ++i) {
    Geometry g;
    g.dw = size(rng);
    // Heights are cut to 1..18 so the many kernel and argument runs stay short; widths keep the
    // whole 1..70, where odd and even counts and row ends matter.
    g.dh = size(rng) / 4 + 1;
    g.sw = size(rng);
    g.sh = size(rng) / 4 + 1;
    const int x = off(rng), y = off(rng) / 4;
    g.s = {x, y, x + g.sw, y + g.sh};
    const int qx = off(rng), qy = off(rng) / 4;
    g.q = {qx, qy, qx + size(rng), qy + size(rng)};
    out.push_back(g);
  }
  return out;
}

TEST(Kernels, VectorisedMatchesScalarReferenceBitForBit) {
  std::vector<const KernelTable*> tables;
  for (const KernelTable* t : {Sse2Kernels(), Avx2Kernels()})
    if (t) tables.push_back(t);
  // Without a vector set the loops below would compare nothing and still pass, so the test reports
  // itself as skipped.
  if (tables.empty()) GTEST_SKIP() << "this build has only the scalar kernels";
  std::mt19937 rng(12345);
  const auto geometries = Geometries(rng);
  int clipped = 0;
  for (const auto& g : geometries) {
    // The rule and the base are as large as the source because the kernels walk them with the
    // source's offset and skip.
    Pixels src(g.sw, g.sh), rule(g.sw, g.sh), base(g.sw, g.sh), dst(g.dw, g.dh);
    Randomise(src, rng);
    Randomise(rule, rng);
    Randomise(base, rng);
    Randomise(dst, rng);
    CBlit b;
    if (!b.Setup(dst.Bounds(), g.s, g.q)) continue;
    ++clipped;
    for (int k = 0; k < kKernelCount; ++k) {
      // The cast relies on the kernels being numbered from 0 to kKernelCount - 1 without gaps.
      const Kernel kernel = static_cast<Kernel>(k);
      for (KernelArgs args : ParameterEdges(kernel)) {
        args.base = base.bytes.data();  // read only by the kernel that takes its base here
        // Each run starts from its own copy of dst, since the kernels write in place and many read
        // what they overwrite.
        Pixels want = dst;
        ScalarKernels()[kernel](b, want.bytes.data(), src.bytes.data(), rule.bytes.data(), args);
        for (const KernelTable* t : tables) {
          Pixels got = dst;
          (*t)[kernel](b, got.bytes.data(), src.bytes.data(), rule.bytes.data(), args);
          // The whole buffer is compared, so a write beyond the clip fails as well as a wrong
          // pixel inside it.
          ASSERT_EQ(got.bytes, want.bytes)
              << t->name << " " << KernelName(kernel) << " m=" << args.m << " k0=" << args.k[0] << " on " << g.dw << "x"
              << g.dh << " from " << g.sw << "x" << g.sh << " at " << g.s.left << "," << g.s.top;
        }
      }
    }
  }
  // The seven fixed geometries all overlap, so at least 14 of the 40 random ones must do so too.
  EXPECT_GT(clipped, 20);  // the random geometries must mostly overlap to mean anything
}

// Every pair of alphas (and so every divisor of the division) once, with
// random colours, on the vectorised compositing against its reference.
// Each kernel over a base in one pass gives the bytes of restoring the base
// and running the plain kernel over it, inside the clip; outside it the
// destination stays. Levels beyond the ranges are clamped alike.
TEST(Kernels, KernelsOverABaseAreARestoreAndTheKernel) {
  std::mt19937 rng(31);
  Pixels src(37, 23), base(37, 23), rule(37, 23), dst(50, 30);
  Randomise(src, rng);
  Randomise(base, rng);
  Randomise(rule, rng);
  Randomise(dst, rng);
  // The placement is 37 x 23 like the three source pictures. The clip takes two lines off its top
  // and two columns off its right, leaving (5, 6)-(40, 27): an odd width of 35, with skips on both
  // sides.
  const Rect placement{5, 4, 42, 27}, clip{0, 6, 40, 30};
  using Pass = bool (*)(CBlit&, Pixels&, const Pixels&, const Pixels&, const Pixels*, const Rect&, const Rect&, int);
  struct Case {
    const char* what;
    // Both forms share one signature so that a single loop can run them; the lambdas capture
    // nothing and therefore convert to plain function pointers, ignoring the arguments they have
    // no use for.
    Pass plain, overBase;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {"blend",
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels&, const Pixels*, const Rect& p, const Rect& q, int m) {
         return b.Blend(d.bytes.data(), s.bytes.data(), d.Bounds(), p, q, m);
       },
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels&, const Pixels* o, const Rect& p, const Rect& q, int m) {
         return b.BlendOverBase(d.bytes.data(), s.bytes.data(), o->bytes.data(), d.Bounds(), p, q, m);
       },
       {-5, 0, 77, 128, 255, 256, 999}},
      {"add scaled",
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels&, const Pixels*, const Rect& p, const Rect& q, int m) {
         return b.AddScaled(d.bytes.data(), s.bytes.data(), d.Bounds(), p, q, m);
       },
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels&, const Pixels* o, const Rect& p, const Rect& q, int m) {
         return b.AddScaledOverBase(d.bytes.data(), s.bytes.data(), o->bytes.data(), d.Bounds(), p, q, m);
       },
       {-5, 0, 77, 128, 255, 256, 999}},
      {"sub scaled",
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels&, const Pixels*, const Rect& p, const Rect& q, int m) {
         return b.SubScaled(d.bytes.data(), s.bytes.data(), d.Bounds(), p, q, m);
       },
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels&, const Pixels* o, const Rect& p, const Rect& q, int m) {
         return b.SubScaledOverBase(d.bytes.data(), s.bytes.data(), o->bytes.data(), d.Bounds(), p, q, m);
       },
       {-5, 0, 77, 128, 255, 256, 999}},
      {"rule",
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels& r, const Pixels*, const Rect& p, const Rect& q, int l) {
         return b.BlendRule(d.bytes.data(), s.bytes.data(), r.bytes.data(), d.Bounds(), p, q, l);
       },
       [](CBlit& b, Pixels& d, const Pixels& s, const Pixels& r, const Pixels* o, const Rect& p, const Rect& q, int l) {
         return b.BlendRuleOverBase(d.bytes.data(), s.bytes.data(), r.bytes.data(), o->bytes.data(), d.Bounds(), p, q,
                                    l);
       },
       {-5, 0, 1, 200, 255, 256, 400, 510, 999}},
  };
  for (const Case& c : cases)
    for (int level : c.levels) {
      Pixels want = dst, got = dst;
      CBlit b;
      // The restore must come first, as the plain kernel then blends with the base it finds in
      // want. got keeps the random dst instead, so an over-base kernel that read its destination
      // would give other bytes.
      b.Copy(want.bytes.data(), base.bytes.data(), want.Bounds(), placement, clip);
      c.plain(b, want, src, rule, nullptr, placement, clip, level);
      EXPECT_TRUE(c.overBase(b, got, src, rule, &base, placement, clip, level));
      EXPECT_EQ(got.bytes, want.bytes) << c.what << " " << level;
    }
}

TEST(Kernels, OverMatchesReferenceForEveryAlphaPair) {
  std::mt19937 rng(99);
  Pixels src(256, 256), dst(256, 256);
  Randomise(src, rng);
  Randomise(dst, rng);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // Column x sets the source alpha and line y the destination alpha, so the 65536 pixels hold
      // each pair once. This must follow Randomise, which fills the alpha bytes too.
      src.At(x, y)[3] = static_cast<uint8_t>(x);
      dst.At(x, y)[3] = static_cast<uint8_t>(y);
    }
  CBlit b;
  ASSERT_TRUE(b.Setup(dst.Bounds(), src.Bounds(), dst.Bounds()));
  Pixels want = dst;
  // Compositing takes no rule picture, so null is passed for it. The pair 0, 0 gives X = 65025 -
  // 255 * 255 = 0, a divisor that the division test below leaves out.
  ScalarKernels()[Kernel::Over](b, want.bytes.data(), src.bytes.data(), nullptr, {});
  for (const KernelTable* t : {Sse2Kernels(), Avx2Kernels()}) {
    if (!t) continue;
    Pixels got = dst;
    (*t)[Kernel::Over](b, got.bytes.data(), src.bytes.data(), nullptr, {});
    EXPECT_EQ(got.bytes, want.bytes) << t->name;
  }
}

// The vectorised compositing divides in single precision and truncates. For
// every divisor X it can meet and every quotient k, the largest numerator
// with quotient k (k X + X - 1) and the smallest (k X) must come out as k;
// division is monotonic, so every numerator between them does too.
TEST(Kernels, FloatDivisionTruncatesLikeIntegerDivision) {
  std::vector<bool> seen(65026, false);
  // Source alpha starts at 1 because a source with alpha 0 keeps the destination as it is, so its
  // quotient does not count. The smallest divisor is then 65025 - 254 * 255 = 255.
  for (int as = 1; as < 256; ++as)
    for (int ad = 0; ad < 256; ++ad) seen[65025 - (255 - as) * (255 - ad)] = true;
  long checked = 0;
  for (int x = 1; x <= 65025; ++x) {
    if (!seen[x]) continue;
    // volatile makes the division happen at run time and rounds each value to single precision, so
    // neither constant folding nor wider registers can hide an error.
    const volatile float fx = static_cast<float>(x);
    for (int k = 0; k < 255; ++k) {
      // For x = 255 and k = 1 these are 255 and 509, and 509 / 255 = 1.996 must not round up to 2.
      // The largest numerator, 255 * 65025 = 16581375, is below 2^24, so each one converts to
      // float exactly.
      for (int n : {k * x, k * x + x - 1}) {
        const volatile float q = static_cast<float>(n) / fx;
        ASSERT_EQ(static_cast<int>(q), k) << n << " / " << x;
        ++checked;
      }
    }
    // 255 is tested at its smallest numerator alone: the two colour weights add up to X, so no
    // numerator exceeds 255 X.
    const volatile float top = static_cast<float>(255 * x) / fx;
    ASSERT_EQ(static_cast<int>(top), 255);
  }
  // Each divisor adds 510 checks, so this asks for at least 1961 different divisors and fails if
  // seen was hardly filled.
  EXPECT_GT(checked, 1000000);
}

TEST(Kernels, ActiveSetIsTheBestTheProcessorRuns) {
  const KernelTable& active = ActiveKernels();
  // The order of preference is avx2, sse2, scalar, and a set counts as present when its table is
  // not null. Making a std::string compares the text of the names, not their addresses.
  EXPECT_EQ(std::string(active.name), Avx2Kernels() ? "avx2" : Sse2Kernels() ? "sse2" : "scalar");
}

}  // namespace
}  // namespace sce
