#pragma once
// Audio output as the platform offers it: a device that pulls interleaved
// 16-bit stereo frames at its own rate from one source. The engine's mixer is
// the source; the SDL backend pulls on its audio thread, the headless backend
// pulls on the engine's thread as the virtual clock advances.
#include <cstddef>
#include <cstdint>

namespace sce {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills frames stereo frames (left, right, left, ...). Called on the sink's
  // thread; must not block for long.
  virtual void RenderAudio(int16_t* stereo, size_t frames) = 0;
  // Waits until the work a render triggered (refills of streamed sounds) is
  // done. Sinks that run in virtual time call it after each render so that a
  // run is repeatable; real-time sinks never do.
  virtual void Settle() {}
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Frames per second of the device.
  virtual int SampleRate() const = 0;
  // Starts pulling from source; false when the device cannot play. One
  // source at a time: a second Start replaces the first.
  virtual bool Start(AudioSource* source) = 0;
  // After Stop returns the source is not called again.
  virtual void Stop() = 0;
};

}  // namespace sce
