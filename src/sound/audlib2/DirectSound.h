#pragma once
// The playback device and the buffer interface the sound manager plays through.
// The device is the software mixer feeding the platform's audio sink.
#include <cstdint>
#include <memory>

#include "platform/AudioSink.h"
#include "sound/audlib2/Mixer.h"
#include "sound/audlib2/ThreadPool.h"
#include "sound/audlib2/WaveReader.h"

namespace audlib2 {

class CDirectSound {
 public:
  explicit CDirectSound(sce::Diagnostics* diag = nullptr) { workers_.diag = diag; }
  virtual ~CDirectSound();
  CDirectSound(const CDirectSound&) = delete;
  CDirectSound& operator=(const CDirectSound&) = delete;

  // Opens the mixer on sink (at the sink's rate) and starts it; false, with
  // the previous device kept, when there is no sink or it cannot play.
  bool Create(sce::AudioSink* sink, Resampling resampling = Resampling::kBandLimited);
  // Null before Create.
  Mixer* GetDevice() const { return mixer_.get(); }
  WorkerList& Workers() { return workers_; }

 private:
  void Release();

  sce::AudioSink* sink_ = nullptr;
  std::unique_ptr<Mixer> mixer_;
  WorkerList workers_;
};

class CSoundBuffer {
 public:
  CSoundBuffer() = default;
  CSoundBuffer(const CSoundBuffer&) = delete;
  CSoundBuffer& operator=(const CSoundBuffer&) = delete;
  virtual ~CSoundBuffer() = default;

  virtual bool Play(bool loop) = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlaying() = 0;
  // Linear 0..10000.
  virtual bool SetVolume(int32_t volume) = 0;
  virtual bool GetVolume(int32_t* volume) = 0;
  virtual bool IsLooping() = 0;
  virtual bool SetFrequency(uint32_t hz) = 0;
  virtual bool GetFrequency(uint32_t* hz) = 0;
};

}  // namespace audlib2
