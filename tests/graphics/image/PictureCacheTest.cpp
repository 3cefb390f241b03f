// The decoded-picture cache: a held picture is served only while its file is
// the same version, every caller gets a copy of its own, and the cache stays
// within its bound.
#include <gtest/gtest.h>

#include <filesystem>

#include "ImageTestSupport.h"
#include "support/TestSupport.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/PictureCache.h"
#include "graphics/surface/SurfaceMemory.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resource/PackArchive.h"

namespace sce {
namespace {

namespace fs = std::filesystem;

class PictureCacheTest : public ::testing::Test {
 protected:
  test::TempDir dir{"picture_cache"};
  HeadlessPlatform platform{HeadlessOptions{}};

  // A w x h picture whose every pixel is colour, as GFB file bytes.
  static std::vector<uint8_t> Picture(int w, int h, uint32_t colour) {
    CGfb p;
    EXPECT_TRUE(p.Create(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.SetPixel(x, y, colour);
    std::vector<uint8_t> file;
    EXPECT_TRUE(p.Encode(file));
    return file;
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& data) {
    fs::create_directories(fs::path(dir / rel).parent_path());
    ASSERT_TRUE(platform.Files().WriteAll(dir / rel, data));
  }
  // The file's modification time moved on by a second, as a later edit would.
  void Touch(const std::string& rel) {
    fs::last_write_time(dir / rel, fs::last_write_time(dir / rel) + std::chrono::seconds(1));
  }
};

TEST_F(PictureCacheTest, ServesCopiesOfOneDecodeUntilTheFileChanges) {
  CPictureCache cache;
  Write("a.gfb", Picture(16, 8, 0xFF102030));
  auto first = cache.Load(platform, dir / "a.gfb");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->PixelAt(3, 3), 0xFF102030u);
  first->SetPixel(3, 3, 0xFFFFFFFF);  // a caller draws into its copy
  auto second = cache.Load(platform, dir / "a.gfb");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->PixelAt(3, 3), 0xFF102030u);
  EXPECT_EQ(cache.Decodes(), 1u);
  EXPECT_EQ(cache.Hits(), 1u);

  // Same size, new pixels, a later time: decoded again.
  Write("a.gfb", Picture(16, 8, 0xFF405060));
  Touch("a.gfb");
  auto third = cache.Load(platform, dir / "a.gfb");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->PixelAt(0, 0), 0xFF405060u);
  EXPECT_EQ(cache.Decodes(), 2u);
}

TEST_F(PictureCacheTest, PackMembersAreKeyedByThePackAndTheirPlaceInIt) {
  CPictureCache cache;
  fs::create_directories(dir.path() / "gfb");
  auto pack = [&](uint32_t colour) {
    CPackWriter w;
    ASSERT_TRUE(w.Add("one.gfb", Picture(4, 4, 0xFF000001)));
    ASSERT_TRUE(w.Add("two.gfb", Picture(4, 4, colour)));
    ASSERT_TRUE(w.Write(platform.Files(), dir / "gfb/sys"));
  };
  pack(0xFF0000AA);
  auto one = cache.Load(platform, dir / "gfb/sys/one.gfb");
  auto two = cache.Load(platform, dir / "gfb/sys/two.gfb");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->PixelAt(0, 0), 0xFF000001u);
  EXPECT_EQ(two->PixelAt(0, 0), 0xFF0000AAu);
  EXPECT_EQ(cache.Decodes(), 2u);
  EXPECT_EQ(cache.Load(platform, dir / "gfb/sys/two.gfb")->PixelAt(0, 0), 0xFF0000AAu);
  EXPECT_EQ(cache.Decodes(), 2u);
  pack(0xFF0000BB);
  Touch("gfb/sys");
  EXPECT_EQ(cache.Load(platform, dir / "gfb/sys/two.gfb")->PixelAt(0, 0), 0xFF0000BBu);
  EXPECT_EQ(cache.Decodes(), 3u);
}

TEST_F(PictureCacheTest, FailuresHoldNothingAndTheBoundIsKept) {
  CPictureCache cache(64 * 1024);
  Write("bad.gfb", {'G', 'F', 'B'});
  EXPECT_FALSE(cache.Load(platform, dir / "bad.gfb"));
  EXPECT_FALSE(cache.Load(platform, dir / "missing.gfb"));
  EXPECT_FALSE(cache.Load(platform, dir / "bad.txt"));
  EXPECT_EQ(cache.Count(), 0u);

  // 4 KiB each: the bound holds sixteen; a 32 KiB one is more than a quarter
  // of it and is handed out without being kept.
  for (int i = 0; i < 20; ++i) Write("p" + std::to_string(i) + ".gfb", Picture(32, 32, 0xFF000000u + uint32_t(i)));
  Write("big.gfb", Picture(128, 64, 0xFF00FF00));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(cache.Load(platform, dir / ("p" + std::to_string(i) + ".gfb")));
  EXPECT_EQ(cache.Count(), 16u);
  EXPECT_LE(cache.Bytes(), cache.MaxBytes());
  ASSERT_TRUE(cache.Load(platform, dir / "big.gfb"));
  EXPECT_EQ(cache.Count(), 16u);
  // The least recently used went first: p19 is held, p0 is decoded again.
  const uint64_t decodes = cache.Decodes();
  EXPECT_TRUE(cache.Load(platform, dir / "p19.gfb"));
  EXPECT_EQ(cache.Decodes(), decodes);
  EXPECT_EQ(cache.Load(platform, dir / "p0.gfb")->PixelAt(0, 0), 0xFF000000u);
  EXPECT_EQ(cache.Decodes(), decodes + 1);

  cache.SetMaxBytes(8 * 1024);
  EXPECT_LE(cache.Bytes(), 8u * 1024);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}


// Near the picture budget the cache gives its pictures back and holds none,
// and what it hands out is decoded and counted as without it.
TEST_F(PictureCacheTest, StandsAsideNearThePictureBudget) {
  CPictureCache cache(64 * 1024);
  Write("a.gfb", Picture(32, 32, 0xFF0000AA));
  ASSERT_TRUE(cache.Load(platform, dir / "a.gfb"));
  EXPECT_EQ(cache.Count(), 1u);
  const size_t saved = SurfaceMemory::Budget();
  SurfaceMemory::SetBudget(SurfaceMemory::InUse() + 100 * 1024);  // less than twice the cache's bound left
  auto again = cache.Load(platform, dir / "a.gfb");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->PixelAt(1, 1), 0xFF0000AAu);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_EQ(cache.Hits(), 0u);
  SurfaceMemory::SetBudget(saved);
}

}  // namespace
}  // namespace sce
