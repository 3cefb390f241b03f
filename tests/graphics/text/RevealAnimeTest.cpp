// The text reveal and the frame animations, driven by the headless clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "graphics/image/Gfb.h"
#include "graphics/text/LayerCombineAnime.h"
#include "graphics/text/LayerCombineText.h"
#include "graphics/text/LayerText.h"
#include "graphics/timer/Timer.h"
#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce {
namespace {

struct RevealFixture {
  HeadlessPlatform platform{HeadlessOptions{}};
  CLayer destination;
  CLayer source;
  CLayerCombineText reveal{platform};
  std::shared_ptr<CTimer> timer;
  std::vector<Rect> glyphs;
  CLayerText* prepared = nullptr;

  // Four glyphs apart from each other, revealed over 400 ms, the source at (100, 50).
  RevealFixture() {
    auto text = std::make_unique<CLayerText>(platform.Fonts());
    text->SetFont(16, 0, Utf8ToSjis("ＭＳ ゴシック"));
    EXPECT_TRUE(text->Render("A B C D", 0, 0, 0xFFFFFF));
    glyphs = text->GlyphRects();
    prepared = text.get();
    destination.CreateBlank(800, 600);
    source.CreateBlank(text->Image()->Width(), text->Image()->Height());
    source.MoveTo(100, 50);
    reveal.SetLayers(&destination, &source);
    timer = reveal.AddTimer(1, 0, 1, 400);
    reveal.SetParam(std::move(text), glyphs);
    timer->SetBlocking(1);
    timer->StartNow();
  }
  // Whether glyph i shows in the source: its pixels are those of the
  // prepared text composited over transparent black.
  bool Shown(int i) const {
    const Rect& r = glyphs[i];
    bool any = false;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        uint32_t s = prepared->Image()->PixelAt(x, y), d = source.Image()->PixelAt(x, y);
        uint32_t as = s >> 24;
        if (as == 0) continue;
        if ((d >> 24) != (as * 255 >> 8) || (d & 0xFFFFFF) != 0xFFFFFF) return false;
        any = true;
      }
    }
    return any;
  }
  int ShownCount() const {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += Shown(i);
    return n;
  }
};

TEST(TextRevealTest, OneGlyphPerUpdateWhileTheTimerRuns) {
  RevealFixture f;
  ASSERT_EQ(f.glyphs.size(), 4u);
  EXPECT_EQ(f.timer->EndValue(), 4);
  EXPECT_EQ(f.timer->Id(), 1);
  f.reveal.Update();  // value 0: the first glyph is due at once
  EXPECT_EQ(f.reveal.NextGlyph(), 1);
  EXPECT_TRUE(f.Shown(0));
  EXPECT_EQ(f.ShownCount(), 1);
  EXPECT_EQ(f.source.Dirty(), f.glyphs[0].Offset(100, 50));
  f.platform.Sleep(50);
  f.reveal.Update();
  EXPECT_EQ(f.reveal.NextGlyph(), 1);
  f.platform.Sleep(50);  // 100 ms: the second is due
  f.reveal.Update();
  EXPECT_EQ(f.reveal.NextGlyph(), 2);
  EXPECT_TRUE(f.Shown(1));
  EXPECT_FALSE(f.reveal.IsFinished());
}

TEST(TextRevealTest, GlyphsThatFellBehindComeTogetherThenTheTimerUnblocks) {
  RevealFixture f;
  f.reveal.Update();
  f.platform.Sleep(1000);
  f.reveal.Update();  // the timer reached the count: one more glyph, now finished
  EXPECT_EQ(f.reveal.NextGlyph(), 2);
  EXPECT_TRUE(f.reveal.IsFinished());
  EXPECT_EQ(f.timer->IsBlocking(), 1);
  f.source.ClearDirty();
  f.reveal.Update();  // every missing glyph at once
  EXPECT_EQ(f.reveal.NextGlyph(), 4);
  EXPECT_EQ(f.ShownCount(), 4);
  EXPECT_EQ(f.source.Dirty(), f.source.Placement());
  EXPECT_EQ(f.timer->IsBlocking(), 1);
  f.reveal.Update();
  EXPECT_EQ(f.timer->IsBlocking(), 0);
}

TEST(TextRevealTest, RevealAllCopiesNothingAndRestartBeginsAgain) {
  RevealFixture f;
  f.reveal.RevealAll();
  for (int step = 0; step < 4; ++step) {
    f.reveal.Update();
    f.platform.Sleep(200);
  }
  EXPECT_EQ(f.ShownCount(), 0);
  EXPECT_EQ(f.timer->IsBlocking(), 0);

  f.reveal.Restart(100);
  EXPECT_EQ(f.timer->Duration(), 100);
  EXPECT_FALSE(f.reveal.IsFinished());
  f.timer->Reset();
  f.timer->StartNow();
  f.reveal.Update();
  EXPECT_EQ(f.ShownCount(), 1);
}

TEST(TextRevealTest, HiddenSourceWaits) {
  RevealFixture f;
  f.source.SetVisible(0);
  f.platform.Sleep(1000);
  for (int i = 0; i < 3; ++i) f.reveal.Update();
  EXPECT_EQ(f.reveal.NextGlyph(), 0);
  EXPECT_EQ(f.timer->IsBlocking(), 1);
}

// Frames: 8 x 6 pictures of one colour each, written as GFB files.
struct AnimeFixture {
  HeadlessPlatform platform{HeadlessOptions{}};
  // Game data is found relative to the game directory, here the temporary one.
  std::filesystem::path dir = "anime_frames";
  std::string prefix = "anime_frames/f";
  CLayer destination;
  CLayer source;

  AnimeFixture(int frames, int missing = 0) {
    // One directory per test process: ctest runs the tests of this file side by side.
    std::filesystem::path base = std::filesystem::path(testing::TempDir()) / ("sce_anime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(base);
    std::filesystem::current_path(base);
    std::filesystem::create_directories(dir);
    for (int i = 1; i <= frames; ++i) {
      std::filesystem::remove(dir / ("f0" + std::to_string(i) + ".gfb"));
      if (i == missing) continue;
      CGfb g;
      g.Create(8, 6);
      FillSurface(g, Colour(i));
      EXPECT_EQ(g.Save(platform.Files(), prefix + "0" + std::to_string(i) + ".gfb"), 1);
    }
    destination.CreateBlank(800, 600);
    EXPECT_TRUE(source.LoadImage(platform.Files(), prefix + "01.gfb", 30, 40));
  }
  static uint32_t Colour(int frame) { return 0x000010 * frame + 0x400000; }  // colorref
  int ShownFrame() const {
    uint32_t p = source.Image()->PixelAt(3, 3) & 0xFFFFFF;  // 0x00RRGGBB
    for (int i = 1; i < 10; ++i) {
      uint32_t c = Colour(i);
      if (p == (((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF))) return i;
    }
    return 0;
  }
};

TEST(FrameAnimationTest, FramesCycleAndTheLayerGetsItsImageBack) {
  AnimeFixture f(3);
  const CBmp* own = f.source.Image();
  const Rect placement = f.source.Placement();
  int seen[] = {0, 0, 0};
  {
    CLayerCombineAnimeARGB anime(f.platform);
    anime.SetLayers(&f.destination, &f.source);
    auto timer = anime.AddTimer(1, 0, 1, 1);
    EXPECT_TRUE(dynamic_cast<CVariableTimer*>(timer.get()));
    const int steps[] = {100, 100, 100};
    anime.SetParam(-1, f.prefix, 3, steps);
    EXPECT_EQ(anime.FrameCount(), 3);
    EXPECT_EQ(anime.Kind(), 27);
    timer->StartNow();
    for (int loop = 0; loop < 2; ++loop) {
      for (int t = 0; t < 300; t += 100) {
        anime.Update();
        seen[f.ShownFrame() - 1] += 1;
        EXPECT_EQ(f.ShownFrame(), t / 100 + 1) << t;
        EXPECT_EQ(anime.Level(), t / 100);
        EXPECT_EQ(f.source.Placement(), placement);
        f.platform.Sleep(100);
      }
      anime.Update();  // the last step has passed: finished, frame 3 stays
      EXPECT_TRUE(timer->IsFinished());
      timer->StartNow();  // what the self-restarting end action does
    }
  }
  EXPECT_EQ(f.source.Image(), own);
  EXPECT_EQ(f.ShownFrame(), 1);
  for (int n : seen) EXPECT_EQ(n, 2);
}

TEST(FrameAnimationTest, MissingFrameShowsTheLayersOwnPicture) {
  AnimeFixture f(3, 2);
  CLayerCombineAnime anime(f.platform);
  anime.SetLayers(&f.destination, &f.source);
  auto timer = anime.AddTimer(1, 0, 1, 1);
  const int steps[] = {50, 50, 50};
  anime.SetParam(-1, f.prefix, 3, steps);
  timer->StartNow();
  int shown[3];
  for (int& s : shown) {
    anime.Update();
    s = f.ShownFrame();
    f.platform.Sleep(50);
  }
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[1], 1);
  EXPECT_EQ(shown[2], 3);
}

TEST(FrameAnimationTest, ClockWritesTheTimeOnFrameChange) {
  AnimeFixture f(2);
  CLayerCombineAnimeClock clock(f.platform);
  // The clock's text needs room: a wider picture than the frames would be
  // refused, so the frames are replaced by 300 x 24 ones.
  for (int i = 1; i <= 2; ++i) {
    CGfb g;
    g.Create(300, 24);
    EXPECT_EQ(g.Save(f.platform.Files(), f.prefix + "0" + std::to_string(i) + ".gfb"), 1);
  }
  ASSERT_TRUE(f.source.LoadImage(f.platform.Files(), f.prefix + "01.gfb", 0, 0));
  clock.SetLayers(&f.destination, &f.source);
  auto timer = clock.AddTimer(1, 0, 1, 1);
  const int steps[] = {500, 500};
  // Elapsed mode: 1 h 2 min 3 s.
  uint32_t now = f.platform.GetTickCount();
  clock.SetParam(-1, f.prefix, 2, steps, true, 0x00000000, 0x00FFFFFF, now, 3723000);
  EXPECT_EQ(SjisToUtf8(clock.ClockText(0)), "001時間02分03秒");
  auto inkRows = [&] {
    int ink = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 300; ++x) ink += (f.source.Image()->PixelAt(x, y) & 0xFF) > 128;
    return ink;
  };
  int first = inkRows();
  EXPECT_GT(first, 50);  // rendered once by SetParam
  // Text starts at (10, 3): nothing left of it.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(f.source.Image()->PixelAt(x, y) & 0xFFFFFF, 0u);
  timer->StartNow();
  f.platform.Sleep(500);
  clock.Update();
  EXPECT_EQ(clock.Level(), 1);
  EXPECT_GT(inkRows(), 50);
}

}  // namespace
}  // namespace sce
