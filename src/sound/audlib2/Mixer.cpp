/*
 * Adds the playing PCM buffers into stereo float blocks, then applies the master gain and clamps
 * to 16-bit samples. Buffers register themselves in a Core shared with the mixer, and its single
 * mutex guards the list and the playback state against the rendering thread. RenderAudio calls
 * MixInto for each playing buffer, which moves a frame cursor, signals the notifications it
 * passes, and either interpolates linearly or uses a resampler that draws its input through Pull.
 * New sample data enters between Lock and Unlock by way of a copy.
 */
#include "sound/audlib2/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audlib2 {

// Held by shared pointer from the mixer and from each buffer, so the mutex outlives whichever goes
// first. The buffers are listed but not owned.
struct MixerBuffer::Core {
  std::mutex mutex;
  int rate = 44100;
  Resampling resampling = Resampling::kBandLimited;
  std::vector<MixerBuffer*> buffers;
};

// Computes 2000 * log10(linear / 10000), so 5000 gives -602. Zero is caught first because its
// logarithm is minus infinity, which cannot be cast to an integer.
int32_t LinearToHundredthsDb(int32_t linear) {
  if (linear <= 0) return kVolumeMin;
  if (linear >= 10000) return kVolumeMax;
  return std::max(kVolumeMin, int32_t(2000.0 * std::log10(linear * 0.0001)));
}

// The inverse, but truncation makes the round trip inexact: -602 returns 5000, while 9999 becomes
// 0 and returns 10000.
int32_t HundredthsDbToLinear(int32_t hundredthsDb) { return int32_t(10000.0 * std::pow(10.0, hundredthsDb / 2000.0)); }

namespace {

// The minimum gives exactly zero rather than a tiny gain, which the silence test in MixInto relies
// on.
float GainOf(int32_t hundredthsDb) {
  return hundredthsDb <= kVolumeMin ? 0.0f : float(std::pow(10.0, hundredthsDb / 2000.0));
}

// Scales both formats to -1..1. An 8-bit sample is unsigned around 128, so 192 gives 0.5; a 16-bit
// one is signed, so 16384 gives 0.5. Copying the bytes lets p have any alignment.
template <int Bits>
inline float SampleAt(const uint8_t* p) {
  if constexpr (Bits == 8) {
    return (int(p[0]) - 128) * (1.0f / 128.0f);
  } else {
    int16_t s;
    std::memcpy(&s, p, 2);
    return s * (1.0f / 32768.0f);
  }
}

}  // namespace

// CreateBuffer has already checked the format and trimmed bytes to whole frames. Silence is 0x80
// in 8-bit data and 0 in 16-bit. The buffer is listed last, when its members are ready for the
// mixer.
MixerBuffer::MixerBuffer(std::shared_ptr<Core> core, const WaveFormat& format, uint32_t bytes)
    : core_(std::move(core)),
      format_(format),
      bytes_(bytes),
      frames_(bytes / format.blockAlign),
      data_(bytes, format.bitsPerSample == 8 ? 0x80 : 0),
      frequency_(format.samplesPerSec) {
  std::lock_guard lock(core_->mutex);
  core_->buffers.push_back(this);
}

// Taking the mutex waits for a render in progress, so the mixer cannot reach the buffer once its
// members go.
MixerBuffer::~MixerBuffer() {
  std::lock_guard lock(core_->mutex);
  auto& list = core_->buffers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The region may run past the end and continue at the start: in a 1000-byte buffer, 400 bytes at
// offset 800 give 200 bytes up to the end and 200 from offset 0. A second Lock fails until Unlock.
bool MixerBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                       uint32_t* bytes2) {
  if (locked_ || offset >= bytes_ || bytes == 0 || bytes > bytes_) return false;
  uint32_t first = std::min(bytes, bytes_ - offset);
  // The writer fills a copy outside the lock, so decoding never holds up the sink.
  scratch_.resize(bytes);
  {
    std::lock_guard lock(core_->mutex);
    // The present contents are copied in, so bytes the writer leaves untouched come back
    // unchanged.
    std::memcpy(scratch_.data(), data_.data() + offset, first);
    if (bytes > first) std::memcpy(scratch_.data() + first, data_.data(), bytes - first);
  }
  locked_ = true;
  lockOffset_ = offset;
  lockBytes_ = bytes;
  *part1 = scratch_.data();
  *bytes1 = first;
  if (part2) *part2 = bytes > first ? scratch_.data() + first : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  return true;
}

// Splits the region as Lock did and copies it back under the mutex, so a render sees all of the
// new data or none of it.
bool MixerBuffer::Unlock() {
  if (!locked_) return false;
  uint32_t first = std::min(lockBytes_, bytes_ - lockOffset_);
  {
    std::lock_guard lock(core_->mutex);
    std::memcpy(data_.data() + lockOffset_, scratch_.data(), first);
    if (lockBytes_ > first) std::memcpy(data_.data(), scratch_.data() + first, lockBytes_ - first);
  }
  locked_ = false;
  // A whole sound locked once (a static buffer) would otherwise be held twice.
  if (scratch_.size() > (1u << 18)) scratch_ = std::vector<uint8_t>();
  return true;
}

// On a buffer already playing, only the loop flag changes. Otherwise it resumes at the cursor, at
// full current gain without a ramp, and the resampler drops its old history.
bool MixerBuffer::Play(bool looping) {
  std::lock_guard lock(core_->mutex);
  if (!playing_) {
    lastGain_ = gain_;
    restart_ = true;
  }
  playing_ = true;
  looping_ = looping;
  return true;
}

// The cursor stays where it is, and no notification fires.
bool MixerBuffer::Stop() {
  std::lock_guard lock(core_->mutex);
  playing_ = false;
  return true;
}

bool MixerBuffer::SetCurrentPosition(uint32_t offset) {
  if (offset >= bytes_) return false;
  std::lock_guard lock(core_->mutex);
  // The upper 32 bits hold the frame and the lower 32 the fraction. An offset inside a frame
  // rounds down: byte 10 with 4-byte frames gives frame 2.
  position_ = uint64_t(offset / format_.blockAlign) << 32;
  ResetNotifyCursor();
  restart_ = true;
  return true;
}

uint32_t MixerBuffer::GetCurrentPosition() const {
  std::lock_guard lock(core_->mutex);
  return uint32_t(position_ >> 32) * format_.blockAlign;
}

bool MixerBuffer::IsPlaying() const {
  std::lock_guard lock(core_->mutex);
  return playing_;
}

bool MixerBuffer::SetVolume(int32_t hundredthsDb) {
  if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return false;
  std::lock_guard lock(core_->mutex);
  volume_ = hundredthsDb;
  gain_ = GainOf(hundredthsDb);
  // While playing, lastGain_ keeps the old value so the next MixInto glides to the new one without
  // a click.
  if (!playing_) lastGain_ = gain_;
  return true;
}

int32_t MixerBuffer::GetVolume() const {
  std::lock_guard lock(core_->mutex);
  return volume_;
}

bool MixerBuffer::SetFrequency(uint32_t hz) {
  // Zero restores the rate of the format.
  if (hz == 0) hz = format_.samplesPerSec;
  if (hz < kFrequencyMin || hz > kFrequencyMax) return false;
  std::lock_guard lock(core_->mutex);
  frequency_ = hz;
  return true;
}

uint32_t MixerBuffer::GetFrequency() const {
  std::lock_guard lock(core_->mutex);
  return frequency_;
}

// Replaces the whole list, or leaves it untouched if any entry is invalid. Sorting is required
// because nextNotify_ only moves forward through it.
bool MixerBuffer::SetNotificationPositions(std::vector<PositionNotify> positions) {
  for (const auto& p : positions)
    if (p.offset >= bytes_ || !p.signals) return false;
  std::sort(positions.begin(), positions.end(),
            [](const PositionNotify& a, const PositionNotify& b) { return a.offset < b.offset; });
  std::lock_guard lock(core_->mutex);
  notify_ = std::move(positions);
  notifyFrames_.clear();
  for (const auto& p : notify_) notifyFrames_.push_back(p.offset / format_.blockAlign);
  ResetNotifyCursor();
  return true;
}

// The caller holds the mutex. A notification exactly at the cursor's frame is still to come.
void MixerBuffer::ResetNotifyCursor() {
  uint32_t frame = uint32_t(position_ >> 32);
  nextNotify_ = size_t(std::lower_bound(notifyFrames_.begin(), notifyFrames_.end(), frame) - notifyFrames_.begin());
}

// The caller holds the mutex. The loop is needed because one step can pass several notifications,
// or several can share a frame.
void MixerBuffer::FireNotifications(uint32_t frame) {
  while (nextNotify_ < notifyFrames_.size() && frame >= notifyFrames_[nextNotify_]) {
    notify_[nextNotify_].signals->Set(notify_[nextNotify_].bits);
    ++nextNotify_;
  }
}

// Adds to out rather than overwriting it. The caller holds the mutex and passes at least one
// frame, since the gain step divides by the count.
template <int Bits, int Channels>
void MixerBuffer::MixInto(float* out, size_t frames) {
  constexpr int kBytes = Bits / 8;
  const uint8_t* d = data_.data();
  const uint32_t align = format_.blockAlign;
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives half a
  // frame.
  const uint64_t step = (uint64_t(frequency_) << 32) / uint64_t(core_->rate);
  const uint64_t wrap = uint64_t(frames_) << 32;
  const float g0 = lastGain_;
  const float dg = (gain_ - lastGain_) / float(frames);
  // A silent buffer skips the sample work but still moves its cursor, so notifications and the end
  // of the sound come on time.
  const bool silent = gain_ == 0.0f && lastGain_ == 0.0f;
  // Equal rates need no converter. If none can be made, the linear path below is used instead.
  const bool resample = !silent && step != (uint64_t(1) << 32) &&
                        core_->resampling == Resampling::kBandLimited && PrepareResampler();
  if (!resample) restart_ = true;
  size_t n = 0;
  while (n < frames) {
    // A loop, because one step can be longer than a very short buffer. Notifications left before
    // the end fire first, then the next round starts from the first one.
    while (position_ >= wrap) {
      FireNotifications(frames_);
      if (!looping_) {
        playing_ = false;
        position_ = 0;
        ResetNotifyCursor();
        lastGain_ = gain_;
        restart_ = true;
        return;
      }
      position_ -= wrap;
      nextNotify_ = 0;
    }
    uint32_t i = uint32_t(position_ >> 32);
    FireNotifications(i);
    // A run of frames that reaches neither the next notification nor the last
    // frame (whose neighbour wraps or repeats) needs no checks inside.
    uint32_t limit = frames_ - 1;
    if (nextNotify_ < notifyFrames_.size()) limit = std::min(limit, notifyFrames_[nextNotify_]);
    size_t run = 1;
    // Pending notifications lie beyond i after the call above, so this is true only on the last
    // frame.
    bool edge = i >= limit;
    if (!edge) {
      uint64_t room = (uint64_t(limit) << 32) - position_;
      // Rounds up to the number of steps that reach the limit: from frame 0 at half a frame per
      // step, limit 3 gives 6 frames, the last read at 2.5.
      run = size_t(std::min<uint64_t>(frames - n, (room + step - 1) / step));
    }
    if (silent || resample) {
      // Unheard, the converter falls behind the cursor: it starts afresh when heard again.
      if (silent) restart_ = true;
      else MixResampled(out + 2 * n, run, g0 + dg * float(n), dg);
      // The cursor keeps time for notifications and the end, while the resampler reads ahead
      // through feed_.
      position_ += step * run;
      n += run;
      continue;
    }
    for (size_t k = 0; k < run; ++k, ++n) {
      uint32_t at = uint32_t(position_ >> 32);
      uint32_t next = edge ? (at + 1 < frames_ ? at + 1 : (looping_ ? 0 : at)) : at + 1;
      float frac = float(uint32_t(position_)) * (1.0f / 4294967296.0f);
      const uint8_t* pa = d + size_t(at) * align;
      const uint8_t* pb = d + size_t(next) * align;
      float g = g0 + dg * float(n);
      float l0 = SampleAt<Bits>(pa), l1 = SampleAt<Bits>(pb);
      float left = (l0 + (l1 - l0) * frac) * g;
      float right = left;
      if constexpr (Channels == 2) {
        float r0 = SampleAt<Bits>(pa + kBytes), r1 = SampleAt<Bits>(pb + kBytes);
        right = (r0 + (r1 - r0) * frac) * g;
      }
      out[2 * n] += left;
      out[2 * n + 1] += right;
      position_ += step;
    }
  }
  lastGain_ = gain_;
}

// Returns false when no resampler can be made. After a restart, input resumes from the whole frame
// under the cursor.
bool MixerBuffer::PrepareResampler() {
  const int channels = format_.channels >= 2 ? 2 : 1;
  if (!resampler_ || resampler_->InputRate() != double(frequency_) || resampler_->OutputRate() != double(core_->rate)) {
    // A new frequency while playing also starts afresh: the filter's history
    // is of the old rate. Frequency changes are rare; the onset is one
    // filter length of fade-in.
    resampler_ = sce::MakeResampler(double(frequency_), double(core_->rate), channels);
    if (!resampler_) return false;
    restart_ = true;
  } else if (restart_) {
    resampler_->Reset();
  }
  if (restart_) {
    feed_ = uint32_t(position_ >> 32);
    restart_ = false;
  }
  return true;
}

// Called by the resampler during Render. It may give fewer frames than wanted, at most 256, and
// they last only until the next call. A loop is crossed within one call: in 100 frames, 30 wanted
// from 90 takes 10 at the end and 20 from the start.
size_t MixerBuffer::Pull(const float** frames, size_t wanted) {
  constexpr size_t kMaxPull = 256;
  const size_t n = std::clamp<size_t>(wanted, 1, kMaxPull);
  const size_t channels = format_.channels >= 2 ? 2 : 1;
  feedFrames_.resize(n * channels);
  float* f = feedFrames_.data();
  size_t k = 0;
  while (k < n) {
    if (feed_ >= frames_ && looping_) feed_ = 0;
    if (feed_ >= frames_) {
      // Past the end of a sound played once: silence, while its last frames leave the filter.
      std::fill(f + k * channels, f + n * channels, 0.0f);
      break;
    }
    const size_t run = std::min<size_t>(n - k, frames_ - feed_);
    const uint8_t* p = data_.data() + size_t(feed_) * format_.blockAlign;
    float* to = f + k * channels;
    const size_t align = format_.blockAlign;
    if (format_.bitsPerSample == 8) {
      for (size_t j = 0; j < run; ++j, p += align)
        for (size_t c = 0; c < channels; ++c) *to++ = SampleAt<8>(p + c);
    } else {
      for (size_t j = 0; j < run; ++j, p += align)
        for (size_t c = 0; c < channels; ++c) *to++ = SampleAt<16>(p + 2 * c);
    }
    feed_ += uint32_t(run);
    k += run;
  }
  *frames = feedFrames_.data();
  return n;
}

// Gain is applied after conversion, so a ramp follows the output frames. For mono, channels - 1 is
// 0 and both sides get the same sample.
void MixerBuffer::MixResampled(float* out, size_t frames, float gain, float gainStep) {
  const size_t channels = format_.channels >= 2 ? 2 : 1;
  resampled_.resize(frames * channels);
  resampler_->Render(*this, resampled_.data(), frames);
  const float* r = resampled_.data();
  for (size_t k = 0; k < frames; ++k, r += channels) {
    float g = gain + gainStep * float(k);
    out[2 * k] += r[0] * g;
    out[2 * k + 1] += r[channels - 1] * g;
  }
}

Mixer::Mixer(int deviceRate, Resampling resampling)
    : rate_(deviceRate > 0 ? deviceRate : 44100), core_(std::make_shared<MixerBuffer::Core>()) {
  core_->rate = rate_;
  core_->resampling = resampling;
  mix_.resize(2 * 4096);
}

Mixer::~Mixer() = default;

// Returns null for anything but 8-bit or 16-bit PCM with a valid frame size and rate, or for less
// than one frame.
std::unique_ptr<MixerBuffer> Mixer::CreateBuffer(const WaveFormat& format, uint32_t bytes) {
  if (format.formatTag != kWaveFormatPcm || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
      format.channels == 0 || format.blockAlign < format.channels * format.bitsPerSample / 8 ||
      format.samplesPerSec < kFrequencyMin || format.samplesPerSec > kFrequencyMax || bytes < format.blockAlign)
    return nullptr;
  // Drops a partial last frame so the cursor never reads past the data.
  bytes -= bytes % format.blockAlign;
  return std::unique_ptr<MixerBuffer>(new MixerBuffer(core_, format, bytes));
}

// Works in blocks of up to 4096 frames: 10000 are rendered as 4096, 4096 and 1808. The mutex is
// held throughout, so buffers can neither change nor vanish midway.
void Mixer::RenderAudio(int16_t* stereo, size_t frames) {
  std::lock_guard lock(core_->mutex);
  while (frames > 0) {
    size_t n = std::min(frames, mix_.size() / 2);
    float* out = mix_.data();
    std::fill(out, out + 2 * n, 0.0f);
    for (MixerBuffer* b : core_->buffers) {
      if (!b->playing_) continue;
      bool stereoSource = b->format_.channels >= 2;
      if (b->format_.bitsPerSample == 8)
        stereoSource ? b->MixInto<8, 2>(out, n) : b->MixInto<8, 1>(out, n);
      else
        stereoSource ? b->MixInto<16, 2>(out, n) : b->MixInto<16, 1>(out, n);
    }
    const float scale = 32767.0f * MasterGain();
    for (size_t k = 0; k < 2 * n; ++k) {
      // The sum of several buffers can exceed full scale, so it is clamped before rounding;
      // without that the cast could wrap.
      float v = out[k] * scale;
      stereo[k] = int16_t(std::lrintf(std::clamp(v, -32768.0f, 32767.0f)));
    }
    stereo += 2 * n;
    frames -= n;
  }
}

// Collects the signals under the mutex but waits after releasing it, because Lock and Unlock need
// the mutex to complete a refill. The shared pointers keep the signals alive if a buffer goes
// meanwhile.
void Mixer::Settle() {
  std::vector<std::pair<std::shared_ptr<Signals>, uint32_t>> waits;
  {
    std::lock_guard lock(core_->mutex);
    for (MixerBuffer* b : core_->buffers)
      for (const auto& p : b->notify_) {
        bool known = std::any_of(waits.begin(), waits.end(), [&](const auto& w) { return w.first == p.signals; });
        if (!known) waits.emplace_back(p.signals, p.bits);
      }
  }
  // A refill that takes longer than this is a stuck worker; give up rather than hang the run.
  for (auto& [signals, bits] : waits) signals->WaitQuiet(bits, 5000);
}

}  // namespace audlib2
