#pragma once
// SDL audio output: the default device opened at its own rate, 16-bit
// stereo, small buffers. The mixer is pulled on SDL's audio thread, so music
// keeps playing while the engine's thread is busy.
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/AudioSink.h"

namespace sce {

class Diagnostics;

class SdlAudio : public AudioSink {
 public:
  // Opens the device (paused); without one SampleRate() is 0 and Start fails.
  // An empty device name opens the default device; frames 0 the backend's own buffer size.
  explicit SdlAudio(Diagnostics& diag, const std::string& device = {}, int frames = 0);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int SampleRate() const override { return rate_; }
  bool Start(AudioSource* source) override;
  void Stop() override;

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int rate_ = 0;
  bool subsystem_ = false;
  AudioSource* source_ = nullptr;  // guarded by SDL's device lock
};

}  // namespace sce
