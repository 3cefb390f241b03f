// Each combine class against pixel values worked out by hand from its formula.
#include <gtest/gtest.h>

#include "graphics/combine/CombineFactory.h"
#include "graphics/combine/LayerCombineAlpha.h"
#include "graphics/combine/LayerCombineMove.h"
#include "graphics/combine/LayerCombineRange.h"
#include "graphics/combine/LayerCombineZoom.h"
#include "graphics/layer/Layer.h"
#include "graphics/timer/Timer.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce {
namespace {

// Starts the pixel tests with one even colour, so a single sample stands for the whole layer.
// EXPECT_TRUE is used because the ASSERT macros need a function that returns void. The move comes
// last, so a 2x2 layer at (5, 1) has the placement {5, 1, 7, 3}.
std::unique_ptr<CLayer> Solid(int w, int h, uint32_t argb, int x = 0, int y = 0) {
  auto l = std::make_unique<CLayer>();
  EXPECT_TRUE(l->CreateBlank(w, h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) l->Image()->SetPixel(i, j, argb);
  l->MoveTo(x, y);
  return l;
}

class CombineTest : public testing::Test {
 protected:
  // Moves the platform's clock on by ms. Timers made through Make run on the same platform, so
  // this alone takes them to a known point.
  void Wait(uint32_t ms) { p.Sleep(ms); }
  // The layers go in as plain pointers and stay owned by the test. They must outlive the combine,
  // since a move still writes to its source when it is destroyed. params is null for the mode's
  // defaults, or two ints: the start and end level, or the target x and y for the move modes. The
  // result can be null.
  std::unique_ptr<CLayerCombine> Make(CLayer* dst, CLayer* src, const int* params, int duration, int mode,
                                      bool reverse = false) {
    return CreateCombine(p, dst, src, params, duration, mode, reverse);
  }
  HeadlessPlatform p{HeadlessOptions{}};
};

struct PixelCase {
  const char* what;
  int mode;
  // When false, Make gets a null pointer and the mode's own default range applies, so p0 and p1
  // are not used.
  bool hasParams;
  // Start and end value of the timer. Equal values hold the level still, which lets a case test
  // one level without starting the timer.
  int p0, p1;
  bool reverse;
  int startedFor;     // -1: timer not started; else ms from its start to the draw
  uint32_t colorref;  // DRAW_ADD masks (0: the default white)
  uint32_t src, dst, expected;
};

TEST_F(CombineTest, KernelClassesAtKnownLevels) {
  // Products are cut off, not rounded. Mask: alpha 0x80 is 128, so 200 over 0 gives 200 * 128 >> 8
  // = 100 (0x64). Alpha at a quarter: 64 + 128 / 4 = 96, and 255 * 96 >> 8 = 95 (0x5F). The add
  // masks are bitwise: level 100 (0x64) has no bit in common with 0x80 and adds nothing, while 200
  // (0xC8) keeps 0x80 and turns 0x10 into 0x90. The mask's low byte is red and its high byte blue,
  // the reverse of a pixel.
  const PixelCase cases[] = {
      {"normal copies all four bytes", DRAW_NORMAL, false, 0, 0, false, -1, 0, 0x80102030, 0xFF000000, 0x80102030},
      {"mask blends by source alpha", DRAW_MASK, false, 0, 0, false, -1, 0, 0x80C86400, 0x00000000, 0x40643200},
      {"invert", DRAW_INVERT, false, 0, 0, false, -1, 0, 0x80102030, 0, 0x7FEFDFCF},
      {"monochrome grey 22+87+30", DRAW_MONOCHRO, false, 0, 0, false, -1, 0, 0x006496C8, 0, 0x8B8B8B8B},
      {"alpha (64,192) unstarted stays at 64", DRAW_ALPHA, true, 64, 192, false, -1, 0, 0xFFC8C8C8, 0xFF000000,
       0xFF323232},
      {"alpha (64,192) halfway is 128", DRAW_ALPHA, true, 64, 192, false, 500, 0, 0xFFC8C8C8, 0xFF646464, 0xFF969696},
      {"alpha (64,192) at a quarter is 96", DRAW_ALPHA, true, 64, 192, false, 250, 0, 0xFFFFFFFF, 0xFF000000,
       0xFF5F5F5F},
      {"alpha reversed at a quarter is 160", DRAW_ALPHA, true, 64, 192, true, 250, 0, 0xFFFFFFFF, 0xFF000000,
       0xFF9F9F9F},
      {"alpha without parameters stays invisible", DRAW_ALPHA, false, 0, 0, false, -1, 0, 0xFFFFFFFF, 0xFF123456,
       0xFF123456},
      {"alpha at the end copies", DRAW_ALPHA, false, 0, 0, false, 5000, 0, 0xFFC8C8C8, 0xFF000000, 0xFFC8C8C8},
      {"add alpha", DRAW_ADDALPHA, true, 128, 128, false, -1, 0, 0xFFC8C8C8, 0xFF646464, 0xFFC8C8C8},
      {"sub alpha", DRAW_SUBALPHA, true, 128, 128, false, -1, 0, 0xFFC8C8C8, 0xFF969696, 0x80323232},
      {"add, white masks", DRAW_ADD, true, 100, 100, false, -1, 0, 0x80102030, 0, 0x80748494},
      {"add, red only", DRAW_ADD, true, 100, 100, false, -1, 0x0000FF, 0x80102030, 0, 0x80742030},
      {"add, mask 128 below bit 7", DRAW_ADD, true, 100, 100, false, -1, 0x000080, 0x80102030, 0, 0x80102030},
      {"add, mask 128 with bit 7", DRAW_ADD, true, 200, 200, false, -1, 0x000080, 0x80102030, 0, 0x80902030},
      {"add, blue mask from the colour's high byte", DRAW_ADD, true, 100, 100, false, -1, 0xFF0000, 0x80102030, 0,
       0x80102094},
      {"sub", DRAW_SUB, true, 50, 50, false, -1, 0, 0x80C86432, 0, 0x80963200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dst = Solid(8, 4, c.dst);
    auto src = Solid(8, 4, c.src);
    int params[2] = {c.p0, c.p1};
    // With a duration of 1000 ms, startedFor reads as thousandths of the way: 250 is a quarter,
    // and 5000 lies well past the end, where the level stays at its end value.
    auto comb = Make(dst.get(), src.get(), c.hasParams ? params : nullptr, 1000, c.mode, c.reverse);
    ASSERT_TRUE(comb);
    // The cast is unchecked. It holds because the rows with a nonzero colorref are all DRAW_ADD; a
    // colour in a row of another mode would need its own class here.
    if (c.colorref) static_cast<CLayerCombineAdd*>(comb.get())->SetParam(c.colorref);
    // A timer that was never started gives its start value, so the unstarted (64, 192) case draws
    // at 64.
    if (c.startedFor >= 0) {
      comb->Timer(0)->StartNow();
      Wait(c.startedFor);
    }
    comb->Update();
    EXPECT_TRUE(comb->Draw(Rect{0, 0, 8, 4}));
    EXPECT_EQ(dst->Image()->PixelAt(3, 2), c.expected) << std::hex << dst->Image()->PixelAt(3, 2);
    // A draw that succeeds uses up the source's dirty area.
    EXPECT_TRUE(src->Dirty().IsEmpty());
  }
}

// Rectangles leave out their right and bottom edges. The source covers columns 5 and 6, so a clip
// ending at 5 misses it and one ending at 6 lets a single column through.
TEST_F(CombineTest, DrawRespectsClipVisibilityAndPlacement) {
  auto dst = Solid(8, 4, 0xFF000000);
  auto src = Solid(2, 2, 0xFFFFFFFF, 5, 1);
  auto comb = Make(dst.get(), src.get(), nullptr, 0, DRAW_NORMAL);
  EXPECT_FALSE(comb->Draw(Rect{0, 0, 5, 4}));  // the clip misses the placement
  EXPECT_TRUE(comb->Draw(Rect{0, 0, 6, 4}));   // only column 5 is inside
  EXPECT_EQ(dst->Image()->PixelAt(5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(dst->Image()->PixelAt(6, 1), 0xFF000000u);
  src->SetVisible(0);
  EXPECT_FALSE(comb->Draw(Rect{0, 0, 8, 4}));
  EXPECT_EQ(src->Dirty(), src->Placement());  // not drawn: still dirty
}

// The weight of a pixel is rule + level - 255, held between 0 and 255. At level 255 a white rule
// gives 255 and a black one 0; at 510 even black reaches 255; at 0 even white gives 0. Weight 255
// is one step short of a full copy: 200 * 255 >> 8 = 199 (0xC7). For add and sub, rule 100 at 300
// gives 145: 50 + 145 = 195 (0xC3) and 200 - 145 = 55 (0x37).
TEST_F(CombineTest, RuleTransitions) {
  struct Case {
    const char* what;
    int mode, level;
    uint32_t ruleLeft, ruleRight, src, dst, left, right;
  } cases[] = {
      {"utrans 255: white rule passes, black keeps", DRAW_UTRANS, 255, 0xFFFFFFFF, 0, 0xFFC8C8C8, 0xFF000000,
       0xFFC7C7C7, 0xFF000000},
      {"utrans 510: every rule value passes", DRAW_UTRANS, 510, 0xFFFFFFFF, 0, 0xFFC8C8C8, 0xFF000000, 0xFFC7C7C7,
       0xFFC7C7C7},
      {"utrans 0: nothing changes", DRAW_UTRANS, 0, 0xFFFFFFFF, 0, 0xFFC8C8C8, 0xFF000000, 0xFF000000, 0xFF000000},
      {"utrans add, rule 100 at 300 adds 145", DRAW_UTRANS_ADD, 300, 0x64646464, 0x64646464, 0x32323232, 0, 0x96C3C3C3,
       0x96C3C3C3},
      {"utrans sub, rule 100 at 300 takes 145", DRAW_UTRANS_SUB, 300, 0x64646464, 0x64646464, 0xFFC8C8C8, 0, 0x9B373737,
       0x9B373737},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dst = Solid(8, 4, c.dst);
    auto src = Solid(8, 4, c.src);
    // The rule starts as the right-hand value, then columns 0 to 3 are overwritten with the left
    // one. The samples at x = 1 and x = 6 fall on either side of that border.
    auto rule = Solid(8, 4, c.ruleRight);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) rule->Image()->SetPixel(x, y, c.ruleLeft);
    // Both ends are the same, so the unstarted timer holds exactly this level.
    int params[2] = {c.level, c.level};
    auto comb = Make(dst.get(), src.get(), params, 1000, c.mode);
    auto* range = static_cast<CLayerCombineRange*>(comb.get());
    comb->Update();
    // No rule yet: the same as a black rule, every pixel alike.
    auto blackDst = Solid(8, 4, c.dst);
    // A second combine with an explicit black rule supplies the reference pixels for the draw
    // without a rule.
    auto black = Make(blackDst.get(), src.get(), params, 1000, c.mode);
    static_cast<CLayerCombineRange*>(black.get())->SetParam(Solid(8, 4, 0));
    black->Update();
    ASSERT_TRUE(black->Draw(kScreenRect));
    auto ruleless = Solid(8, 4, c.dst);
    // Only the destination changes; the combine keeps its level. This draw has to come before the
    // rule is set below, or it would no longer test the state without one.
    comb->SetLayers(ruleless.get(), src.get());
    EXPECT_TRUE(comb->Draw(kScreenRect));
    for (int x : {1, 6}) EXPECT_EQ(ruleless->Image()->PixelAt(x, 1), blackDst->Image()->PixelAt(x, 1)) << x;
    comb->SetLayers(dst.get(), src.get());
    // The rule is handed over here, so its pixels must be finished before this line and the local
    // pointer must not be used after it.
    range->SetParam(std::move(rule));
    EXPECT_TRUE(comb->Draw(kScreenRect));
    EXPECT_EQ(dst->Image()->PixelAt(1, 1), c.left) << std::hex << dst->Image()->PixelAt(1, 1);
    EXPECT_EQ(dst->Image()->PixelAt(6, 1), c.right) << std::hex << dst->Image()->PixelAt(6, 1);
  }
}

TEST_F(CombineTest, RasterFadesToWhiteOrBlack) {
  for (int mode : {DRAW_RASTER_W, DRAW_RASTER_B}) {
    auto dst = Solid(8, 4, 0xFF808080);
    auto src = Solid(8, 4, 0xFF336699);
    // These are the modes' default end levels, as ModeTable lists them. Held at the end, the fade
    // must have replaced the source colour in every column.
    int end = mode == DRAW_RASTER_W ? 256 : 255;
    int params[2] = {end, end};
    auto comb = Make(dst.get(), src.get(), params, 100, mode);
    ASSERT_TRUE(comb);
    EXPECT_EQ(static_cast<CLayerCombineRaster*>(comb.get())->White(), mode == DRAW_RASTER_W ? 1 : 0);
    comb->Update();
    EXPECT_TRUE(comb->Draw(kScreenRect));
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(dst->Image()->PixelAt(x, 2) & 0xFFFFFF, mode == DRAW_RASTER_W ? 0xFFFFFFu : 0u) << x;
  }
}

TEST_F(CombineTest, MosaicAndBlurNeedAFullSizeSource) {
  for (int mode : {DRAW_MOZAIKU, DRAW_BLUR}) {
    auto dst = Solid(8, 8, 0xFF000000);
    // A 4x4 source against an 8x8 destination: Draw must refuse it and return false.
    auto small = Solid(4, 4, 0xFF204060);
    int params[2] = {1, 1};  // blocks of 2
    auto comb = Make(dst.get(), small.get(), params, 100, mode);
    comb->Update();
    EXPECT_FALSE(comb->Draw(kScreenRect)) << mode;
    auto full = Solid(8, 8, 0xFF204060);
    comb = Make(dst.get(), full.get(), params, 100, mode);
    comb->Update();
    // The whole source is read, but only the clip written.
    EXPECT_TRUE(comb->Draw(Rect{0, 0, 1, 1})) << mode;
    // The source has one colour, so mixing its pixels cannot change the value. The checks
    // therefore show which pixels were written, not how the blocks or the blur are computed.
    EXPECT_EQ(dst->Image()->PixelAt(0, 0) & 0xFFFFFF, 0x204060u) << mode;
    EXPECT_EQ(dst->Image()->PixelAt(1, 0) & 0xFFFFFF, 0u) << mode;
    EXPECT_TRUE(comb->Draw(kScreenRect)) << mode;
    EXPECT_EQ(dst->Image()->PixelAt(7, 7) & 0xFFFFFF, 0x204060u) << mode;
  }
}

TEST_F(CombineTest, ZoomFactorIsSinglePrecision) {
  // Ordinary sizes come out one below the exact product: 150 % of 100 is 149, and 50 % of 800 is
  // 399. The last row would be 16,000,000,000, too large for a 32-bit int, and has to stop at
  // 65536.
  struct Case {
    int percent, length, scaled;
  } cases[] = {{100, 800, 799}, {100, 600, 599}, {200, 800, 1599},        {200, 600, 1199},
               {150, 100, 149}, {50, 800, 399},  {2000000000, 800, 65536}};
  for (auto c : cases) EXPECT_EQ(CLayerCombineZoom::Scaled(c.percent, c.length), c.scaled) << c.percent;
}

TEST_F(CombineTest, ZoomAt100And200Percent) {
  // The rectangle is the centre plus and minus half the scaled size, with the half cut off. At 100
  // %, 800 scales to 799 and 799 >> 1 = 399, so the columns run from 400 - 399 = 1 to 400 + 399 =
  // 799. At 200 %, 1599 >> 1 = 799 gives -399 to 1199.
  struct Case {
    int mode, level;
    Rect zoom;
  } cases[] = {
      {DRAW_ZOOM, 100, {1, 1, 799, 599}},
      {DRAW_ZOOM, 200, {-399, -299, 1199, 899}},
      {DRAW_ZOOMARGB, 100, {1, 1, 799, 599}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " at " << c.level);
    auto dst = Solid(800, 600, 0xFF000000);
    auto src = Solid(800, 600, 0xFF808080);
    int params[2] = {c.level, c.level};
    auto comb = Make(dst.get(), src.get(), params, 100, c.mode);
    auto* zoom = static_cast<CLayerCombineZoom*>(comb.get());
    if (c.mode == DRAW_ZOOMARGB) {
      EXPECT_FALSE(comb->Draw(kScreenRect));  // no scaling buffer before SetParam
    }
    zoom->SetParam(0, 0);
    comb->Update();
    EXPECT_EQ(zoom->ZoomRect(), c.zoom);
    // Update marks the whole area the zoom can cover, not just its present rectangle, so that
    // nothing of another size is left on the screen.
    EXPECT_EQ(src->Dirty(), zoom->Covering());
    EXPECT_TRUE(comb->Draw(kScreenRect));
    // The opaque zoom copies the colour; the alpha zoom blends an opaque
    // source with m = 255, one step short: 128 * 255 / 256 = 127.
    uint32_t in = c.mode == DRAW_ZOOM ? 0x808080u : 0x7F7F7Fu;
    const CBmp& img = *dst->Image();
    auto at = [&](int x, int y) { return img.PixelAt(x, y) & 0xFFFFFF; };
    // At 100 % the outermost ring of pixels is not covered and keeps the black destination. Right
    // and bottom are exclusive, so column 799 and row 599 belong to that ring.
    if (c.level == 100) {
      EXPECT_EQ(at(0, 0), 0u);
      EXPECT_EQ(at(1, 1), in);
      EXPECT_EQ(at(798, 598), in);
      EXPECT_EQ(at(799, 300), 0u);
      EXPECT_EQ(at(400, 599), 0u);
    } else {
      // At 200 % the rectangle reaches past the layer on all sides, so even the corners are filled
      // and the rest is cut off.
      EXPECT_EQ(at(0, 0), in);
      EXPECT_EQ(at(799, 599), in);
    }
  }
}

TEST_F(CombineTest, ReversedZoomCoversItsLargestSize) {
  auto dst = Solid(200, 200, 0);
  auto src = Solid(100, 100, 0xFF808080, 50, 50);
  auto comb = Make(dst.get(), src.get(), nullptr, 100, DRAW_ZOOMARGB, true);  // 200 % down to 100 %
  auto* zoom = static_cast<CLayerCombineZoom*>(comb.get());
  zoom->SetParam(0, 0);
  // Known before the first Update. The source spans 50 to 150, and 49 more on each side gives 1 to
  // 199.
  EXPECT_EQ(zoom->Covering(), (Rect{1, 1, 199, 199}));  // (199 - 100) >> 1 = 49 on each side
  comb->Update();
  EXPECT_TRUE(comb->Draw(Rect{0, 0, 200, 200}));
  EXPECT_EQ(dst->Image()->PixelAt(2, 2) & 0xFFFFFF, 0x7F7F7Fu);
  EXPECT_EQ(dst->Image()->PixelAt(197, 197) & 0xFFFFFF, 0x7F7F7Fu);
}

TEST_F(CombineTest, MoveRunsAndEndsAtItsTargetWhenCutShort) {
  auto dst = Solid(8, 4, 0);
  auto src = Solid(2, 2, 0xFFFFFFFF);
  EXPECT_FALSE(Make(dst.get(), src.get(), nullptr, 100, DRAW_MOVE));  // needs its target
  // Timer 0 runs x from the current place to 4, timer 1 runs y to 2. Both have to be started for
  // the layer to move diagonally.
  int target[2] = {4, 2};
  auto comb = Make(dst.get(), src.get(), target, 100, DRAW_MOVE);
  ASSERT_EQ(comb->TimerCount(), 2);
  for (int i = 0; i < 2; ++i) {
    comb->Timer(i)->SetBlocking(1);
    comb->Timer(i)->StartNow();
  }
  Wait(50);
  // Clears what creating and placing the layer marked, so the check below sees only this move.
  // Halfway, the layer is at (2, 1), and the dirty area joins {0, 0, 2, 2} with {2, 1, 4, 3}.
  src->ClearDirty();
  comb->Update();
  EXPECT_EQ(src->Placement(), (Rect{2, 1, 4, 3}));
  EXPECT_EQ(src->Dirty(), (Rect{0, 0, 4, 3}));  // old and new place
  Wait(50);
  comb->Update();
  EXPECT_EQ(src->Placement(), (Rect{4, 2, 6, 4}));
  // The Update that brings the layer to its target still blocks. Blocking ends with the next one,
  // which finds nothing left to move.
  EXPECT_EQ(comb->Timer(0)->IsBlocking(), 1);
  comb->Update();  // arrived and unchanged: a waiting script may go on
  EXPECT_EQ(comb->Timer(0)->IsBlocking(), 0);
  EXPECT_EQ(comb->Timer(1)->IsBlocking(), 0);

  auto src2 = Solid(2, 2, 0xFFFFFFFF);
  int far[2] = {6, 2};
  auto cut = Make(dst.get(), src2.get(), far, 1000, DRAW_MOVEARGB);
  cut->Timer(0)->StartNow();
  cut->Timer(1)->StartNow();
  Wait(100);
  cut->Update();
  EXPECT_EQ(src2->Placement().left, 0);  // trunc(0.1 * 6)
  // A weak pointer does not keep the timer alive, so it can show whether anything but the combine
  // still holds it.
  std::weak_ptr<CTimer> timer = cut->Timer(0);
  // Destroying an unfinished move puts the layer straight at its target, here from x = 0 to x = 6.
  // src2 must still exist at this point.
  cut.reset();
  EXPECT_EQ(src2->Placement(), (Rect{6, 2, 8, 4}));
  EXPECT_TRUE(timer.expired());  // in no task list: it went with the combine
}

TEST_F(CombineTest, ModeTable) {
  struct Case {
    // Kind is the number the combine reports for itself. Modes can share one, as DRAW_ADD and
    // DRAW_SUB do with 13. The out-of-table modes 34 and 1000 fall back to kind 1, the plain copy,
    // while -1 makes no combine.
    int mode, kind;  // kind 0: no combine
    int from, to;    // timer 0 without parameters; from == to == 0: no timer
  } cases[] = {
      {DRAW_NONE, 0, 0, 0},
      {DRAW_NORMAL, 1, 0, 0},
      {DRAW_MASK, 8, 0, 0},
      {DRAW_MONOCHRO, 17, 0, 0},
      {DRAW_INVERT, 2, 0, 0},
      {DRAW_TRANS, 0, 0, 0},
      {DRAW_ADD, 13, 0, 255},
      {DRAW_SUB, 13, 0, 255},
      {DRAW_MOZAIKU, 19, 0, 100},
      {DRAW_BLUR, 24, 0, 13},
      {DRAW_ZOOM, 20, 100, 200},
      {DRAW_ZOOMARGB, 21, 100, 200},
      {DRAW_TEXT, 25, 0, 1},
      {DRAW_ANIME, 27, 0, 1},
      {DRAW_ANIMENORMAL, 26, 0, 1},
      {DRAW_CLOCK, 26, 0, 1},
      {DRAW_VLINE1, 0, 0, 0},
      {DRAW_HLINE1, 0, 0, 0},
      {DRAW_GRID, 0, 0, 0},
      {DRAW_SIZE, 0, 0, 0},
      {DRAW_ROTATE, 0, 0, 0},
      {DRAW_RASTER_W, 15, 0, 256},
      {DRAW_RASTER_B, 15, 0, 255},
      {DRAW_ALPHA, 3, 0, 256},
      {DRAW_ADDALPHA, 4, 0, 256},
      {DRAW_SUBALPHA, 5, 0, 256},
      {DRAW_MBLUR, 0, 0, 0},
      {DRAW_RASTER_FADE, 0, 0, 0},
      {DRAW_MOZAIKU_FADE, 0, 0, 0},
      {DRAW_UTRANS, 10, 0, 510},
      {DRAW_UTRANS_ADD, 11, 0, 510},
      {DRAW_UTRANS_SUB, 12, 0, 510},
      {34, 1, 0, 0},
      {1000, 1, 0, 0},
      {-1, 0, 0, 0},
  };
  // One pair of layers serves every row, because the combines are only made and inspected, not
  // updated or drawn.
  auto dst = Solid(8, 4, 0);
  auto src = Solid(8, 4, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto comb = Make(dst.get(), src.get(), nullptr, 700, c.mode);
    if (c.kind == 0) {
      EXPECT_FALSE(comb);
      continue;
    }
    ASSERT_TRUE(comb);
    EXPECT_EQ(comb->Kind(), c.kind);
    EXPECT_EQ(comb->Source(), src.get());
    EXPECT_EQ(comb->Destination(), dst.get());
    // Without a timer there is nothing to wait for, so the combine counts as finished from the
    // start.
    if (c.from == 0 && c.to == 0) {
      EXPECT_EQ(comb->TimerCount(), 0);
      EXPECT_TRUE(comb->IsFinished());
      continue;
    }
    ASSERT_EQ(comb->TimerCount(), 1);
    const CTimer& t = *comb->Timer(0);
    EXPECT_EQ(t.Id(), 1);
    EXPECT_EQ(t.StartValue(), c.from);
    EXPECT_EQ(t.EndValue(), c.to);
    EXPECT_EQ(t.Duration(), 700);
    // Making a combine does not start its timer; the caller does that.
    EXPECT_FALSE(t.IsRunning());
  }
  int target[2] = {3, 1};
  for (int mode : {DRAW_MOVE, DRAW_MOVEARGB}) {
    auto comb = Make(dst.get(), src.get(), target, 700, mode, true);
    ASSERT_TRUE(comb);
    EXPECT_EQ(comb->Kind(), mode == DRAW_MOVE ? 22 : 23);
    ASSERT_EQ(comb->TimerCount(), 2);
    // The second pass expects the same values, so the source must still be at x = 0 after the
    // first combine is gone. A reversed move ends at the layer's original place, not at the
    // target.
    EXPECT_EQ(comb->Timer(0)->StartValue(), 3);  // reversed: from the target back to the current place
    EXPECT_EQ(comb->Timer(0)->EndValue(), 0);
    EXPECT_EQ(comb->Timer(1)->StartValue(), 1);
  }
}

}  // namespace
}  // namespace sce
