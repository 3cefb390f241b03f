#include "movie/MovieSound.h"

#include <algorithm>
#include <cstring>

#include "platform/MovieDecoder.h"

namespace sce {
namespace {

constexpr uint32_t kRingMs = 1000;
// How far ahead of the cursor the sound is kept: enough for a wait loop
// that rests between frames and for a sink that pulls in large blocks.
constexpr uint32_t kLeadMs = 300;
// A look after this long may have missed the cursor going round the ring.
constexpr uint32_t kLostMs = kRingMs - kLeadMs - 100;
// After a stall the sound restarts this far ahead of the cursor.
constexpr uint32_t kRestartMs = 20;
// The mixer moves its cursor in the sink's blocks; between two moves the
// clock runs on by the platform's clock, at most this much.
constexpr uint32_t kSmoothMs = 50;

}  // namespace

MovieSound::~MovieSound() { Stop(); }

bool MovieSound::Start(audlib2::Mixer& mixer, int volume, MovieDecoder& decoder, uint32_t nowMs) {
  rate_ = mixer.Rate();
  ringFrames_ = uint32_t(uint64_t(rate_) * kRingMs / 1000);
  leadFrames_ = uint32_t(uint64_t(rate_) * kLeadMs / 1000);
  audlib2::WaveFormat format;
  format.formatTag = audlib2::kWaveFormatPcm;
  format.channels = 2;
  format.samplesPerSec = uint32_t(rate_);
  format.bitsPerSample = 16;
  format.blockAlign = 4;
  format.avgBytesPerSec = uint32_t(rate_) * 4;
  buffer_ = mixer.CreateBuffer(format, ringFrames_ * 4);
  if (!buffer_) return false;
  buffer_->SetVolume(audlib2::LinearToHundredthsDb(volume));
  lookedAtMs_ = changedAtMs_ = nowMs;
  if (!Refill(decoder)) return false;
  return buffer_->Play(true);
}

void MovieSound::Stop() {
  if (buffer_) buffer_->Stop();
  buffer_.reset();
}

void MovieSound::Pause() {
  if (!buffer_ || paused_) return;
  buffer_->Stop();
  paused_ = true;
}

void MovieSound::Resume(uint32_t nowMs) {
  if (!paused_) return;
  paused_ = false;
  lookedAtMs_ = changedAtMs_ = nowMs;
  buffer_->Play(true);
}

bool MovieSound::Feed(MovieDecoder& decoder, uint32_t nowMs) {
  if (!buffer_ || paused_) return true;
  uint32_t at = buffer_->GetCurrentPosition() / 4;
  uint32_t moved = (at + ringFrames_ - playedAt_) % ringFrames_;
  uint64_t queued = written_ - played_;
  bool lost = nowMs - lookedAtMs_ >= kLostMs;
  if (lost || moved > queued + gap_) {
    // The mixer played everything written and went on into silence.
    played_ = written_;
    Clear(0, ringFrames_);
    gap_ = 0;
    if (!ended_) {
      gap_ = uint32_t(uint64_t(rate_) * kRestartMs / 1000);
      writeAt_ = (at + gap_) % ringFrames_;
    }
    changedAtMs_ = nowMs;
  } else if (moved > 0) {
    Clear(playedAt_, moved);
    uint32_t silence = std::min(gap_, moved);
    gap_ -= silence;
    played_ += moved - silence;
    changedAtMs_ = nowMs;
  }
  playedAt_ = at;
  lookedAtMs_ = nowMs;
  return Refill(decoder);
}

bool MovieSound::Refill(MovieDecoder& decoder) {
  constexpr size_t kChunk = 4096;
  chunk_.resize(2 * kChunk);
  while (!ended_ && written_ - played_ + gap_ < leadFrames_) {
    size_t want = std::min<uint64_t>(kChunk, leadFrames_ - (written_ - played_ + gap_));
    size_t got = 0;
    MovieStatus status = decoder.ReadSound(chunk_.data(), want, got);
    if (status == MovieStatus::Error) return false;
    if (status == MovieStatus::End) {
      ended_ = true;
      break;
    }
    Write(chunk_.data(), uint32_t(got));
  }
  return true;
}

double MovieSound::Clock(uint32_t nowMs) {
  double clock = double(played_) / rate_;
  if (played_ < written_ && !paused_) clock += std::min<uint32_t>(nowMs - changedAtMs_, kSmoothMs) / 1000.0;
  clock = std::min(clock, double(written_) / rate_);
  lastClock_ = std::max(lastClock_, clock);
  return lastClock_;
}

void MovieSound::Write(const int16_t* stereo, uint32_t frames) {
  if (frames == 0 || !Copy(writeAt_, frames, stereo)) return;
  writeAt_ = (writeAt_ + frames) % ringFrames_;
  written_ += frames;
}

void MovieSound::Clear(uint32_t frame, uint32_t frames) {
  if (frames > 0) Copy(frame, frames, nullptr);
}

bool MovieSound::Copy(uint32_t frame, uint32_t frames, const int16_t* stereo) {
  void* parts[2] = {nullptr, nullptr};
  uint32_t sizes[2] = {0, 0};
  if (!buffer_->Lock(frame * 4, frames * 4, &parts[0], &sizes[0], &parts[1], &sizes[1])) return false;
  const auto* from = reinterpret_cast<const uint8_t*>(stereo);
  for (int i = 0; i < 2; ++i) {
    if (!parts[i]) continue;
    if (from) {
      std::memcpy(parts[i], from, sizes[i]);
      from += sizes[i];
    } else {
      std::memset(parts[i], 0, sizes[i]);
    }
  }
  return buffer_->Unlock();
}

}  // namespace sce
