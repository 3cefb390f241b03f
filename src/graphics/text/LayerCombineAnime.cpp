/*
 * Plays a picture sequence by swapping frame images into the source layer. SetParam sets up timer
 * 0 and loads the frames; Update compares the timer's value with level_ and calls ShowFrame when
 * it has changed. out_ records the exchange still open, which has to be undone before another is
 * made or the frames are dropped. The clock variant writes into whichever image the source holds,
 * so its text is rendered after ShowFrame.
 */
#include "graphics/text/LayerCombineAnime.h"

#include <cstdio>

#include "graphics/layer/Layer.h"
#include "graphics/text/ClockText.h"
#include "graphics/text/LayerText.h"
#include "graphics/timer/Timer.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"

namespace sce {

// Runs before the members are destroyed, while the slot still holds the source's own image.
CLayerCombineAnime::~CLayerCombineAnime() {
  if (out_ >= 0 && source_) source_->ExchangeImages(*frames_[out_]);
}

std::shared_ptr<CTimer> CLayerCombineAnime::AddTimer(int id, int from, int to, int duration) {
  // LoadFrames can set step durations only on a CVariableTimer.
  auto t = std::make_shared<CVariableTimer>(*platform_);
  t->Init(id, from, to);
  t->SetDuration(duration);
  timers_.push_back(t);
  return t;
}

// Only the pixel operation is chosen here; the ARGB variant differs in nothing but that call.
bool CLayerCombineAnime::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.Copy(d, s, D, P, K);
  });
}

bool CLayerCombineAnimeARGB::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.BlendSrcAlpha(d, s, D, P, K);
  });
}

void CLayerCombineAnime::LoadFrames(const std::string& prefix, int count, const int* durations) {
  if (!timers_.empty()) {
    timers_[0]->Init(timers_[0]->Id(), 0, count - 1);
    if (auto* steps = dynamic_cast<CVariableTimer*>(timers_[0].get())) steps->SetSteps(count, durations);
  }
  // Must come before the clear: the slot of the frame shown holds the source's own image, which
  // would be destroyed with it.
  ShowFrame(-1);
  frames_.clear();
  for (int i = 1; i <= count; ++i) {
    char number[16];
    // Files count from 1 and indices from 0, so index 0 is 01.gfb.
    std::snprintf(number, sizeof number, "%02d.gfb", i);
    auto frame = std::make_unique<CLayer>();
    // A missing frame stays empty and is never exchanged.
    frame->LoadImage(*platform_, prefix + number, 0, 0);
    frames_.push_back(std::move(frame));
  }
}

void CLayerCombineAnime::SetParam(int tag, const std::string& prefix, int count, const int* durations) {
  tag_ = tag;
  LoadFrames(prefix, count, durations);
}

bool CLayerCombineAnime::CanShow(int frame) const {
  // Rejecting -1 here is what makes ShowFrame(-1) a plain put-back.
  if (frame < 0 || frame >= FrameCount() || !source_) return false;
  const CBmp* img = frames_[frame]->Image();
  const CBmp* own = source_->Image();
  return img && own && !img->IsEmpty() && img->Bounds() == own->Bounds();
}

void CLayerCombineAnime::ShowFrame(int next) {
  if (!source_) return;
  // Put the frame shown back into its slot, so the source holds its own image again...
  if (out_ >= 0) source_->ExchangeImages(*frames_[out_]);
  out_ = -1;
  // ...and bring the next frame in, its slot keeping the source's image meanwhile.
  if (CanShow(next)) {
    source_->ExchangeImages(*frames_[next]);
    out_ = next;
  }
}

void CLayerCombineAnime::Update() {
  if (!source_ || timers_.empty()) return;
  int v = timers_[0]->GetValue();
  // While the layer is hidden level_ stays as it was, so the first update after it reappears
  // catches up.
  if (!source_->IsVisible() || v == level_) return;
  ShowFrame(v);
  // Set even when the frame could not be shown, so a missing frame is not tried again on each
  // update.
  level_ = v;
  Invalidate();
}

void CLayerCombineAnimeClock::SetParam(int tag, const std::string& prefix, int count, const int* durations,
                                       bool elapsedMode, uint32_t background, uint32_t textColour, uint32_t tickBase,
                                       uint32_t tickOffset) {
  tag_ = tag;
  elapsed_ = elapsedMode;
  background_ = background;
  text_ = textColour;
  tickBase_ = tickBase;
  tickOffset_ = tickOffset;
  LoadFrames(prefix, count, durations);
  // Writes the first text at once instead of waiting for a frame change.
  RenderClock(level_);
}

void CLayerCombineAnimeClock::Update() {
  if (!source_ || timers_.empty()) return;
  int v = timers_[0]->GetValue();
  if (!source_->IsVisible() || v == level_) return;
  ShowFrame(v);
  // level_ must still hold the previous frame here, since it decides between colons and blanks;
  // going from 0 to 1 gives blanks.
  RenderClock(level_);
  level_ = v;
  Invalidate();
}

std::string CLayerCombineAnimeClock::ClockText(int previousFrame) const {
  return FormatClockText(elapsed_, platform_->GetTickCount(), tickBase_, tickOffset_, platform_->GetLocalTime(),
                         previousFrame);
}

void CLayerCombineAnimeClock::RenderClock(int previousFrame) {
  if (!source_ || !source_->Image() || source_->Image()->IsEmpty()) return;
  // The images come round again with each loop, so the old text is painted over first.
  FillSurfaceRect(*source_->Image(), source_->Source(), background_);
  CLayerText text(platform_->Fonts());
  if (!text.SetFont(16, 0, Utf8ToSjis("ＭＳ 明朝"))) return;
  if (text.Render(ClockText(previousFrame), 10, 3, text_)) text.BlendOnto(*source_);
}

}  // namespace sce
