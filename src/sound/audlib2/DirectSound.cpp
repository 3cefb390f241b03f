#include "sound/audlib2/DirectSound.h"

namespace audlib2 {

CDirectSound::~CDirectSound() { Release(); }

bool CDirectSound::Create(sce::AudioSink* sink, Resampling resampling) {
  if (!sink || sink->SampleRate() <= 0) return false;
  auto mixer = std::make_unique<Mixer>(sink->SampleRate(), resampling);
  // A failure keeps the device there was; success replaces it.
  if (!sink->Start(mixer.get())) return false;
  if (sink_ && sink_ != sink) sink_->Stop();
  sink_ = sink;
  mixer_ = std::move(mixer);
  return true;
}

void CDirectSound::Release() {
  if (sink_) sink_->Stop();
  sink_ = nullptr;
  mixer_.reset();
}

}  // namespace audlib2
