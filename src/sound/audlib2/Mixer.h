#pragma once
// The software mixer that stands in for the DirectSound device: secondary
// buffers of PCM with play, stop, loop, status, volume in hundredths of a
// decibel, frequency, play cursor and position notifications, mixed and
// resampled to the audio sink's own rate.
//
// Threads: the sink renders on its own thread while the engine and playback
// workers change buffers; one lock per mixer guards every buffer's state and
// is held only for short copies, never while decoding.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioSink.h"
#include "platform/Resampler.h"
#include "sound/audlib2/Signals.h"
#include "sound/audlib2/WaveReader.h"

namespace audlib2 {

constexpr int32_t kVolumeMin = -10000;  // hundredths of a dB: silence
constexpr int32_t kVolumeMax = 0;
constexpr uint32_t kFrequencyMin = 100, kFrequencyMax = 200000;

// A position notification: when the play cursor reaches offset, bits are set on signals.
struct PositionNotify {
  uint32_t offset = 0;
  std::shared_ptr<Signals> signals;
  uint32_t bits = 0;
};

class Mixer;

// How a buffer played at another rate than the device's is converted. Linear
// interpolation is kept as the reference the band-limited filter is measured
// against; it leaves strong images of high tones in the audible band.
enum class Resampling { kBandLimited, kLinear };

class MixerBuffer : private sce::ResamplerInput {
 public:
  ~MixerBuffer() override;
  MixerBuffer(const MixerBuffer&) = delete;
  MixerBuffer& operator=(const MixerBuffer&) = delete;

  // Write access to [offset, offset + bytes), wrapping at the end of the
  // buffer into the second part. One lock at a time.
  bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2);
  bool Unlock();

  bool Play(bool looping);
  bool Stop();
  bool SetCurrentPosition(uint32_t offset);
  uint32_t GetCurrentPosition() const;
  bool IsPlaying() const;
  bool SetVolume(int32_t hundredthsDb);  // kVolumeMin..kVolumeMax
  int32_t GetVolume() const;
  bool SetFrequency(uint32_t hz);  // 0 restores the format's rate
  uint32_t GetFrequency() const;
  bool SetNotificationPositions(std::vector<PositionNotify> positions);

  uint32_t Bytes() const { return bytes_; }
  const WaveFormat& Format() const { return format_; }

 private:
  friend class Mixer;
  struct Core;
  MixerBuffer(std::shared_ptr<Core> core, const WaveFormat& format, uint32_t bytes);
  template <int Bits, int Channels>
  void MixInto(float* out, size_t frames);
  void FireNotifications(uint32_t frame);
  void ResetNotifyCursor();
  // Makes the band-limited converter ready to continue at the play cursor;
  // false when there is none and the linear path must do.
  bool PrepareResampler();
  void MixResampled(float* out, size_t frames, float gain, float gainStep);
  size_t Pull(const float** frames, size_t wanted) override;

  std::shared_ptr<Core> core_;
  const WaveFormat format_;
  const uint32_t bytes_;
  const uint32_t frames_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> scratch_;  // the locked region while a writer fills it
  uint32_t lockOffset_ = 0, lockBytes_ = 0;
  bool locked_ = false;

  bool playing_ = false;
  bool looping_ = false;
  uint64_t position_ = 0;  // frames, 32.32 fixed point
  int32_t volume_ = kVolumeMax;
  float gain_ = 1.0f, lastGain_ = 1.0f;
  uint32_t frequency_;
  std::vector<PositionNotify> notify_;  // sorted by offset
  std::vector<uint32_t> notifyFrames_;
  size_t nextNotify_ = 0;

  // The converter reads the buffer from feed_ on, a little ahead of the play
  // cursor, and wraps with it when looping. A start, a seek, a silent stretch
  // or a new frequency starts it afresh at the cursor.
  std::unique_ptr<sce::Resampler> resampler_;
  bool restart_ = true;
  uint32_t feed_ = 0;
  std::vector<float> feedFrames_, resampled_;
};

class Mixer : public sce::AudioSource {
 public:
  explicit Mixer(int deviceRate, Resampling resampling = Resampling::kBandLimited);
  ~Mixer() override;

  int Rate() const { return rate_; }
  // A buffer of bytes (whole frames) in format: PCM, 8 or 16 bits, 1 or more channels.
  std::unique_ptr<MixerBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes);

  void RenderAudio(int16_t* stereo, size_t frames) override;
  void Settle() override;

  // The player's own master gain (mute, volume keys), applied to the whole
  // mix after every buffer's volume: the game's volume settings never see it.
  void SetMasterGain(float gain) { masterGain_.store(gain, std::memory_order_relaxed); }
  float MasterGain() const { return masterGain_.load(std::memory_order_relaxed); }

 private:
  int rate_;
  std::atomic<float> masterGain_{1.0f};
  std::shared_ptr<MixerBuffer::Core> core_;
  std::vector<float> mix_;
};

// Linear 0..10000 to hundredths of a dB and back, truncated toward zero.
int32_t LinearToHundredthsDb(int32_t linear);
int32_t HundredthsDbToLinear(int32_t hundredthsDb);

}  // namespace audlib2
