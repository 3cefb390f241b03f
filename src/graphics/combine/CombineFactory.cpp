/*
 * Turns a draw mode into a configured combine in a fixed order: refuse a move that lacks its
 * inputs, pick the class, attach the layers, set the raster flag, then add the timers. The
 * caller's parameters count just for moves and for modes that have a default run; other modes get
 * a 0 to 1 timer or none. The returned unique_ptr hands the new combine to the caller.
 */
#include "graphics/combine/CombineFactory.h"

#include "graphics/combine/LayerCombineAlpha.h"
#include "graphics/combine/LayerCombineMove.h"
#include "graphics/combine/LayerCombineRange.h"
#include "graphics/combine/LayerCombineZoom.h"
#include "graphics/layer/Layer.h"
#include "graphics/text/LayerCombineAnime.h"
#include "graphics/text/LayerCombineText.h"

namespace sce {

namespace {

struct Run {
  int from, to;
};

std::unique_ptr<CLayerCombine> MakeClass(Platform& p, int mode) {
  switch (mode) {
    case DRAW_NORMAL:
      return std::make_unique<CLayerCombine>(p);
    case DRAW_MASK:
      return std::make_unique<CLayerCombineARGB>(p);
    case DRAW_MONOCHRO:
      return std::make_unique<CLayerCombineMonochro>(p);
    case DRAW_INVERT:
      return std::make_unique<CLayerCombineInvert>(p);
    case DRAW_ADD:
      return std::make_unique<CLayerCombineAdd>(p);
    case DRAW_SUB:
      return std::make_unique<CLayerCombineSub>(p);
    case DRAW_MOZAIKU:
      return std::make_unique<CLayerCombineMozaiku>(p);
    case DRAW_BLUR:
      return std::make_unique<CLayerCombineBlur>(p);
    case DRAW_ZOOM:
      return std::make_unique<CLayerCombineZoom>(p);
    case DRAW_ZOOMARGB:
      return std::make_unique<CLayerCombineZoomARGB>(p);
    case DRAW_MOVE:
      return std::make_unique<CLayerCombineMove>(p);
    case DRAW_MOVEARGB:
      return std::make_unique<CLayerCombineMoveARGB>(p);
    case DRAW_TEXT:
      return std::make_unique<CLayerCombineText>(p);
    case DRAW_ANIME:
      return std::make_unique<CLayerCombineAnimeARGB>(p);
    case DRAW_ANIMENORMAL:
      return std::make_unique<CLayerCombineAnime>(p);
    case DRAW_CLOCK:
      return std::make_unique<CLayerCombineAnimeClock>(p);
    case DRAW_RASTER_W:
    case DRAW_RASTER_B:
      return std::make_unique<CLayerCombineRaster>(p);
    case DRAW_ALPHA:
      return std::make_unique<CLayerCombineAlpha>(p);
    case DRAW_ADDALPHA:
      return std::make_unique<CLayerCombineAddAlpha>(p);
    case DRAW_SUBALPHA:
      return std::make_unique<CLayerCombineSubAlpha>(p);
    case DRAW_UTRANS:
      return std::make_unique<CLayerCombineRange>(p);
    case DRAW_UTRANS_ADD:
      return std::make_unique<CLayerCombineAddRange>(p);
    case DRAW_UTRANS_SUB:
      return std::make_unique<CLayerCombineSubRange>(p);
    default:
      // Above the table: a plain copy. Named modes without a class (and
      // negative numbers) get nothing.
      return mode > DRAW_UTRANS_SUB ? std::make_unique<CLayerCombine>(p) : nullptr;
  }
}

// The start and end of timer 0 when no parameters are given; false for the
// modes without a level timer.
bool DefaultRun(int mode, Run& run) {
  switch (mode) {
    case DRAW_ADD:
    case DRAW_SUB:
    case DRAW_RASTER_B:
      run = {0, 255};
      return true;
    // The block side is level + 1, so the mosaic runs from 1 to 101 and the blur below from 1 to
    // 14.
    case DRAW_MOZAIKU:
      run = {0, 100};
      return true;
    case DRAW_BLUR:
      run = {0, 13};
      return true;
    case DRAW_ZOOM:
    case DRAW_ZOOMARGB:
      run = {100, 200};
      return true;
    // 256 is the top of the multiplier range; for DRAW_RASTER_W, whose level becomes a constant,
    // it is clamped to 255 when drawn.
    case DRAW_RASTER_W:
    case DRAW_ALPHA:
    case DRAW_ADDALPHA:
    case DRAW_SUBALPHA:
      run = {0, 256};
      return true;
    case DRAW_UTRANS:
    case DRAW_UTRANS_ADD:
    case DRAW_UTRANS_SUB:
      run = {0, 510};
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<CLayerCombine> CreateCombine(Platform& platform, CLayer* destination, CLayer* source, const int* params,
                                             int duration, int mode, bool reverse) {
  bool isMove = mode == DRAW_MOVE || mode == DRAW_MOVEARGB;
  // The source's current placement is where a move starts, so a null source cannot be served
  // either.
  if (isMove && (!params || !source)) return nullptr;
  auto c = MakeClass(platform, mode);
  if (!c) return nullptr;
  // Must precede the raster's SetParam, which clones the destination set here; otherwise there
  // would be no wave buffer.
  c->SetLayers(destination, source);
  auto addRun = [&](Run r) {
    if (reverse) std::swap(r.from, r.to);
    c->AddTimer(1, r.from, r.to, duration);
  };
  if (mode == DRAW_RASTER_W || mode == DRAW_RASTER_B)
    static_cast<CLayerCombineRaster*>(c.get())->SetParam(mode == DRAW_RASTER_W ? 1 : 0);
  if (isMove) {
    // Timer 0 carries x and timer 1 carries y, the order CLayerCombineMove reads them in. A source
    // at left 40 with target 200 runs 40 to 200, or 200 to 40 when reversed.
    addRun({source->Placement().left, params[0]});
    addRun({source->Placement().top, params[1]});
  } else if (mode >= DRAW_TEXT && mode <= DRAW_CLOCK) {
    // The range test relies on the numeric order of the draw modes. These run 0 to 1 whatever
    // params and reverse say.
    c->AddTimer(1, 0, 1, duration);
  } else if (Run r; DefaultRun(mode, r)) {
    // Given parameters replace both ends before the swap: {86, 100} with reverse set runs from 100
    // down to 86.
    if (params) r = {params[0], params[1]};
    addRun(r);
  }
  return c;
}

}  // namespace sce
