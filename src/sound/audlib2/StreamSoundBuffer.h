#pragma once
// A buffer of three seconds in sixteen segments, refilled from its decoder by
// a worker thread one segment per position notification, so long music plays
// from a small buffer. Fifteen segments are queued ahead of the one playing.
#include <memory>
#include <mutex>

#include "sound/audlib2/DirectSound.h"

namespace audlib2 {

constexpr int kStreamSegments = 16;

// 3/16 s of format, rounded up to whole frames.
uint32_t StreamSegmentBytes(const WaveFormat& format);

class CStreamSoundBuffer : public CSoundBuffer {
 public:
  CStreamSoundBuffer() = default;
  // Stops the worker's loop and waits for it outside the lock.
  ~CStreamSoundBuffer() override;

  // The decoder is kept (shared) for the buffer's life. False without a
  // device, for a format the mixer cannot play, or when no worker can start.
  bool Create(CDirectSound& device, std::shared_ptr<CWaveReader> decoder);

  bool Play(bool loop) override;
  bool Stop() override;
  bool IsPlaying() override;
  bool SetVolume(int32_t volume) override;
  bool GetVolume(int32_t* volume) override;
  // Endless, or at least two passes left.
  bool IsLooping() override;
  bool SetFrequency(uint32_t hz) override;
  bool GetFrequency(uint32_t* hz) override;

  uint32_t SegmentBytes() const { return segmentBytes_; }
  uint32_t BufferBytes() const { return bufferBytes_; }
  int WorkerIndex() const { return workerIndex_; }

 private:
  enum : uint32_t { kNotify = 1, kStop = 2, kLoopEnded = 4 };
  static void FeedingLoop(void* self);
  bool FillSegment();  // under the lock

  std::mutex lock_;
  std::shared_ptr<CWaveReader> decoder_;
  std::unique_ptr<MixerBuffer> buffer_;
  uint32_t bufferBytes_ = 0;
  uint32_t segmentBytes_ = 0;
  std::shared_ptr<Signals> signals_;  // notify (auto-reset), stop, loop ended
  WaveFormat format_;
  int workerIndex_ = -1;
  std::shared_ptr<CThreadPool> worker_;
  uint32_t writeCursor_ = 0;
  uint32_t sourcePosition_ = 0;
  uint32_t loopStart_ = 0, loopEnd_ = 0, total_ = 0;
  int32_t loopCount_ = 0;
  int32_t pending_ = 0;
};

}  // namespace audlib2
