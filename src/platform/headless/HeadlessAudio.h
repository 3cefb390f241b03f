#pragma once
// The headless audio output: mixes in virtual time on the engine's thread.
// As the virtual clock reaches t ms, every frame up to t * rate / 1000 is
// rendered, so frame n of the output lies at virtual millisecond
// n * 1000 / rate from the start of the run, and a run is repeatable. The
// output can be written to a WAV file (16-bit PCM stereo) and kept in memory.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/AudioSink.h"

namespace sce {

class HeadlessAudio : public AudioSink {
 public:
  static constexpr int kDefaultRate = 44100;

  // An empty path writes no file.
  explicit HeadlessAudio(int rate = kDefaultRate, std::string wavPath = {});
  ~HeadlessAudio() override;  // completes the WAV file
  HeadlessAudio(const HeadlessAudio&) = delete;
  HeadlessAudio& operator=(const HeadlessAudio&) = delete;

  int SampleRate() const override { return rate_; }
  bool Start(AudioSource* source) override;
  void Stop() override;

  // Renders up to virtual millisecond elapsedMs since the start of the run
  // (silence while no source is attached).
  void AdvanceTo(uint64_t elapsedMs);
  uint64_t FramesRendered() const { return frames_; }
  // Keeps every rendered frame in Captured() (tests).
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<int16_t>& Captured() const { return captured_; }
  // False when the WAV file could not be opened or written.
  bool Ok() const { return ok_; }

 private:
  void WriteHeader();

  int rate_;
  std::string path_;
  FILE* file_ = nullptr;
  bool ok_ = true;
  AudioSource* source_ = nullptr;
  uint64_t frames_ = 0;
  bool capture_ = false;
  std::vector<int16_t> captured_;
  std::vector<int16_t> chunk_;
};

}  // namespace sce
