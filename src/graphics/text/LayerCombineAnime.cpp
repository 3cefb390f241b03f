#include "graphics/text/LayerCombineAnime.h"

#include <cstdio>

#include "graphics/layer/Layer.h"
#include "graphics/text/ClockText.h"
#include "graphics/text/LayerText.h"
#include "graphics/timer/Timer.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"

namespace sce {

CLayerCombineAnime::~CLayerCombineAnime() {
  if (level_ >= 0 && level_ < FrameCount() && source_) {
    CLayer& frame = *frames_[level_];
    if (frame.Image() && source_->Image() && frame.Image()->Bounds() == source_->Image()->Bounds()) {
      source_->ExchangeImages(frame);
    }
  }
}

std::shared_ptr<CTimer> CLayerCombineAnime::AddTimer(int id, int from, int to, int duration) {
  auto t = std::make_shared<CVariableTimer>(*platform_);
  t->Init(id, from, to);
  t->SetDuration(duration);
  timers_.push_back(t);
  return t;
}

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
  frames_.clear();
  for (int i = 1; i <= count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d.gfb", i);
    auto frame = std::make_unique<CLayer>();
    // A missing frame stays empty and is never exchanged.
    frame->LoadImage(platform_->Files(), prefix + number, 0, 0);
    frames_.push_back(std::move(frame));
  }
}

void CLayerCombineAnime::SetParam(int tag, const std::string& prefix, int count, const int* durations) {
  tag_ = tag;
  LoadFrames(prefix, count, durations);
}

void CLayerCombineAnime::ShowFrame(int shown, int next) {
  for (int i : {shown, next}) {
    if (i < 0 || i >= FrameCount()) continue;
    CLayer& frame = *frames_[i];
    if (frame.Image() && source_->Image() && frame.Image()->Bounds() == source_->Image()->Bounds()) {
      source_->ExchangeImages(frame);
    }
  }
}

void CLayerCombineAnime::Update() {
  if (!source_ || timers_.empty()) return;
  int v = timers_[0]->GetValue();
  if (!source_->IsVisible() || v == level_) return;
  ShowFrame(level_, v);
  level_ = v;
  Invalidate();
}

void CLayerCombineAnimeClock::SetParam(int tag, const std::string& prefix, int count, const int* durations,
                                       bool elapsedMode, uint32_t background, uint32_t textColour,
                                       uint32_t tickBase, uint32_t tickOffset) {
  tag_ = tag;
  elapsed_ = elapsedMode;
  background_ = background;
  text_ = textColour;
  tickBase_ = tickBase;
  tickOffset_ = tickOffset;
  LoadFrames(prefix, count, durations);
  RenderClock(level_);
}

void CLayerCombineAnimeClock::Update() {
  if (!source_ || timers_.empty()) return;
  int v = timers_[0]->GetValue();
  if (!source_->IsVisible() || v == level_) return;
  ShowFrame(level_, v);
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
  FillSurfaceRect(*source_->Image(), source_->Source(), background_);
  CLayerText text(platform_->Fonts());
  if (!text.SetFont(16, 0, Utf8ToSjis("ＭＳ 明朝"))) return;
  if (text.Render(ClockText(previousFrame), 10, 3, text_)) text.BlendOnto(*source_);
}

}  // namespace sce
