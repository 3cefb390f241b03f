// The smoothing scaler: its fixed-point formula on hand-worked values, and
// every vector implementation against the scalar reference, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/surface/Bmp.h"
#include "graphics/surface/Halftone.h"

namespace sce {
namespace {

std::vector<const HalftoneKernels*> AllKernels() {
  std::vector<const HalftoneKernels*> all = {&ScalarHalftone()};
  for (const HalftoneKernels* k : {Sse2Halftone(), Avx2Halftone()})
    if (k) all.push_back(k);
  return all;
}

// Random bytes with 0 and 255 much more frequent than chance, so flat runs
// and the ends of the range are met.
void Randomise(CBmp& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 7), any(0, 255);
  for (size_t i = 0; i < s.ByteSize(); ++i) {
    const int k = pick(rng);
    s.Bits()[i] = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : any(rng));
  }
}

// Worked by hand: a 0..255 ramp of two pixels enlarged to four. The output
// centres fall at -0.25, 0.25, 0.75 and 1.25 source pixels (the outer two
// held at the ends), so the weights are 1, 3/4 + 1/4, 1/4 + 3/4 and 1. The
// horizontal pass keeps 255 * 1/4 as (1024 * 255 + 16) >> 5 = 8160 and
// 255 * 3/4 as 24480; the vertical pass rounds 8160 / 128 = 63.75 to 64 and
// 24480 / 128 = 191.25 to 191.
TEST(Halftone, EnlargingInterpolatesInFixedPoint) {
  CBmp src;
  ASSERT_TRUE(src.Create(2, 1));
  src.SetPixel(0, 0, 0x00000000);
  src.SetPixel(1, 0, 0xFFFF00FF);
  const uint32_t expected[4] = {0x00000000, 0x40400040, 0xBFBF00BF, 0xFFFF00FF};
  for (const HalftoneKernels* k : AllKernels()) {
    CBmp dst;
    ASSERT_TRUE(dst.Create(4, 1));
    StretchHalftone(*k, dst, dst.Bounds(), src, src.Bounds());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.PixelAt(x, 0), expected[x]) << k->name << " x=" << x;
  }
}

// Each output's weights are shares of one: none negative, 4096 in all (or no
// taps at all, off the source), and the fixed-tap form reads inside the
// source and holds the same weights.
TEST(Halftone, FilterWeightsAreNonNegativeSharesOfOne) {
  struct Case {
    int srcStart, srcLen, dstLen, srcLimit;
  } cases[] = {
      {0, 800, 1200, 800}, {0, 7, 13, 7},      {0, 640, 200, 640}, {0, 300, 1, 300},  // enlarge, shrink
      {0, 1000, 3, 1000},  {0, 5000, 7, 5000}, {-3, 15, 17, 9},    {0, 1, 9, 1},      // to a few pixels; edges
  };
  for (const auto& c : cases) {
    const HalftoneFilter f(c.srcStart, c.srcLen, c.dstLen, c.srcLimit, 0, c.dstLen);
    const std::string what = std::to_string(c.srcLen) + " -> " + std::to_string(c.dstLen);
    for (int i = 0; i < f.Size(); ++i) {
      int sum = 0;
      for (int k = 0; k < f.count[i]; ++k) {
        const int w = f.weights[f.start[i] + k];
        ASSERT_LE(w, 4096) << what << " output " << i;
        sum += w;
      }
      ASSERT_EQ(sum, f.count[i] ? 4096 : 0) << what << " output " << i;
      if (f.count[i]) {
        ASSERT_GE(f.first[i], 0) << what;
        ASSERT_LE(f.first[i] + f.count[i], c.srcLimit) << what;
      }
      if (f.taps == 0) continue;
      ASSERT_GE(f.base[i], 0) << what;
      ASSERT_LE(f.base[i] + f.taps, c.srcLimit) << what;
      for (int t = 0; t < f.taps; ++t) {
        const int k = f.base[i] + t - f.first[i];
        const uint32_t pair = f.pairs[static_cast<size_t>(t / 2) * f.stride + i];
        const int w = static_cast<int>(pair >> (t % 2 * 16) & 0xFFFF);
        ASSERT_EQ(w, k >= 0 && k < f.count[i] ? f.weights[f.start[i] + k] : 0) << what << " output " << i;
      }
    }
  }
}

struct Job {
  int sw, sh;  // source size
  Rect from;   // the source rectangle (may reach outside the source)
  int dw, dh;  // destination size
  Rect to;     // the destination rectangle (may reach outside the destination)
};

std::string Describe(const Job& j) {
  auto r = [](const Rect& v) {
    return "(" + std::to_string(v.left) + "," + std::to_string(v.top) + ")-(" + std::to_string(v.right) + "," +
           std::to_string(v.bottom) + ")";
  };
  return std::to_string(j.sw) + "x" + std::to_string(j.sh) + " " + r(j.from) + " -> " + std::to_string(j.dw) + "x" +
         std::to_string(j.dh) + " " + r(j.to);
}

// Runs the job with the reference and with k over the same random pictures
// and compares every byte of the destination, including what lies outside
// the drawn rectangle (which must stay as it was).
void ExpectSameAsReference(const HalftoneKernels& k, const Job& j, std::mt19937& rng) {
  CBmp src, want, got;
  ASSERT_TRUE(src.Create(j.sw, j.sh));
  ASSERT_TRUE(want.Create(j.dw, j.dh));
  ASSERT_TRUE(got.Create(j.dw, j.dh));
  Randomise(src, rng);
  Randomise(want, rng);
  std::memcpy(got.Bits(), want.Bits(), want.ByteSize());
  StretchHalftone(ScalarHalftone(), want, j.to, src, j.from);
  StretchHalftone(k, got, j.to, src, j.from);
  for (int y = 0; y < j.dh; ++y)
    for (int x = 0; x < j.dw; ++x)
      ASSERT_EQ(got.PixelAt(x, y), want.PixelAt(x, y)) << k.name << " " << Describe(j) << " at " << x << "," << y;
}

TEST(Halftone, VectorPassesMatchTheReferenceOnEdgeCases) {
  const Job jobs[] = {
      {800, 600, {0, 0, 800, 600}, 800, 600, {-200, -150, 1000, 750}},    // the zoom, clipped on every side
      {800, 600, {0, 0, 800, 600}, 800, 600, {-1200, -900, 2000, 1500}},  // a deep zoom
      {7, 5, {0, 0, 7, 5}, 13, 9, {0, 0, 13, 9}},                         // enlarging to odd sizes
      {13, 9, {0, 0, 13, 9}, 11, 7, {2, 1, 7, 4}},                        // shrinking into an odd inner rectangle
      {640, 480, {0, 0, 640, 480}, 200, 150, {5, 3, 165, 123}},           // thumbnail: five taps a side
      {30, 30, {0, 0, 30, 30}, 21, 17, {0, 0, 21, 17}},                   // shrinking a little: three taps
      {800, 600, {0, 0, 800, 600}, 100, 75, {0, 0, 100, 75}},             // the averaged mosaic's step
      {200, 150, {0, 0, 200, 150}, 800, 600, {0, 0, 800, 600}},           // and the blur's way back
      {120, 90, {0, 0, 120, 90}, 3, 2, {0, 0, 1, 1}},                     // many taps, many rows
      {300, 64, {0, 0, 300, 64}, 1, 1, {0, 0, 1, 1}},                     // every pixel into one
      {1, 1, {0, 0, 1, 1}, 9, 3, {0, 0, 9, 3}},                           // one pixel spread out
      {1, 7, {0, 0, 1, 7}, 5, 3, {0, 0, 5, 3}},                           // narrower than two taps
      {9, 9, {-3, -2, 12, 8}, 17, 13, {0, 0, 17, 13}},                    // source rectangle beyond the source
      {9, 9, {12, 12, 20, 20}, 6, 6, {0, 0, 6, 6}},                       // source rectangle entirely outside
      {300, 2, {0, 0, 300, 2}, 5, 5, {-3, 0, 1, 1}},                      // mostly outside on the left
      {17, 11, {0, 0, 17, 11}, 33, 21, {30, 18, 41, 29}},                 // a few pixels at the far corner
      {64, 48, {0, 0, 64, 48}, 37, 90, {0, 0, 37, 90}},                   // shrink across, enlarge down
      {6, 6, {0, 0, 6, 6}, 9, 9, {0, 0, 9, 9}},                           // enlarging by half: equal weights
      {2, 255, {0, 0, 2, 255}, 3, 256, {0, 0, 3, 256}},                   // weights close to the whole
  };
  std::mt19937 rng(7);
  for (const HalftoneKernels* k : AllKernels())
    for (const Job& j : jobs) ExpectSameAsReference(*k, j, rng);
}

TEST(Halftone, VectorPassesMatchTheReferenceOnRandomJobs) {
  std::mt19937 rng(11);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 300; ++i) {
    Job j;
    j.sw = in(1, i % 10 == 0 ? 400 : 40);
    j.sh = in(1, 40);
    j.from = {0, 0, j.sw, j.sh};
    if (i % 3 == 0) {
      j.from.left = in(-3, j.sw);
      j.from.top = in(-3, j.sh);
      j.from.right = j.from.left + in(1, j.sw + 3);
      j.from.bottom = j.from.top + in(1, j.sh + 3);
    }
    j.dw = in(1, 70);
    j.dh = in(1, 50);
    j.to.left = in(-30, j.dw);
    j.to.top = in(-30, j.dh);
    j.to.right = j.to.left + in(1, 130);
    j.to.bottom = j.to.top + in(1, 100);
    for (const HalftoneKernels* k : AllKernels())
      if (k != &ScalarHalftone()) ExpectSameAsReference(*k, j, rng);
  }
}

// A limit writes only its part, and each pixel there is the one the whole
// stretch gives (the zoom redraws just the region being recomposed).
TEST(Halftone, ALimitedStretchWritesTheSamePixelsInsideTheLimit) {
  const Job jobs[] = {
      {800, 600, {0, 0, 800, 600}, 800, 600, {-200, -150, 1000, 750}},
      {640, 480, {0, 0, 640, 480}, 200, 150, {5, 3, 165, 123}},
      {37, 29, {0, 0, 37, 29}, 90, 70, {-7, 3, 81, 66}},
  };
  const Rect limits[] = {{0, 0, 1, 1}, {13, 7, 61, 19}, {150, 100, 170, 140}, {-50, -50, 5, 400}};
  std::mt19937 rng(5);
  for (const HalftoneKernels* k : AllKernels()) {
    for (const Job& j : jobs) {
      CBmp src, whole, part;
      ASSERT_TRUE(src.Create(j.sw, j.sh));
      ASSERT_TRUE(whole.Create(j.dw, j.dh));
      ASSERT_TRUE(part.Create(j.dw, j.dh));
      Randomise(src, rng);
      Randomise(whole, rng);
      StretchHalftone(*k, whole, j.to, src, j.from);
      for (const Rect& limit : limits) {
        Randomise(part, rng);
        CBmp before;
        ASSERT_TRUE(before.Create(j.dw, j.dh));
        std::memcpy(before.Bits(), part.Bits(), part.ByteSize());
        StretchHalftone(*k, part, j.to, src, j.from, limit);
        const Rect inside = j.to.Intersect(limit);
        for (int y = 0; y < j.dh; ++y)
          for (int x = 0; x < j.dw; ++x)
            ASSERT_EQ(part.PixelAt(x, y), inside.Contains(x, y) ? whole.PixelAt(x, y) : before.PixelAt(x, y))
                << k->name << " " << Describe(j) << " at " << x << "," << y;
      }
    }
  }
}

// A cache hands out the filters a stretch of that geometry builds: every
// pixel is the same as without it, through a run that repeats geometries,
// changes the limit, and holds more geometries than the cache keeps.
TEST(Halftone, CachedFiltersGiveTheSamePixels) {
  struct Step {
    Rect to, limit;
  };
  const Step steps[] = {
      {{-40, -30, 840, 630}, {0, 0, 800, 600}}, {{-40, -30, 840, 630}, {0, 0, 800, 600}},
      {{-8, -6, 808, 606}, {0, 0, 800, 600}},   {{-40, -30, 840, 630}, {100, 500, 700, 600}},
      {{0, 0, 800, 600}, {0, 0, 800, 600}},     {{-90, -70, 890, 670}, {0, 0, 800, 600}},
      {{-40, -30, 840, 630}, {0, 0, 800, 600}}, {{-8, -6, 808, 606}, {0, 0, 800, 600}},
  };
  std::mt19937 rng(3);
  CBmp src, plain, cached;
  ASSERT_TRUE(src.Create(800, 600));
  ASSERT_TRUE(plain.Create(800, 600));
  ASSERT_TRUE(cached.Create(800, 600));
  Randomise(src, rng);
  HalftoneFilterCache cache;
  for (const HalftoneKernels* k : AllKernels()) {
    for (const Step& s : steps) {
      Randomise(plain, rng);
      std::memcpy(cached.Bits(), plain.Bits(), plain.ByteSize());
      StretchHalftone(*k, plain, s.to, src, src.Bounds(), s.limit);
      StretchHalftone(*k, cached, s.to, src, src.Bounds(), s.limit, &cache);
      ASSERT_EQ(std::memcmp(plain.Bits(), cached.Bits(), plain.ByteSize()), 0) << k->name;
    }
    cache.Clear();
  }
  // The same geometry is served from the cache; another one is built.
  const HalftoneFilter& a = cache.Get(0, 800, 880, 800, 40, 840);
  EXPECT_EQ(&cache.Get(0, 800, 880, 800, 40, 840), &a);
  EXPECT_NE(&cache.Get(0, 800, 880, 800, 41, 840), &a);
}

}  // namespace
}  // namespace sce
