#pragma once
// A headless platform with an in-memory audio output, working in a fresh
// directory that becomes the current directory (game paths are relative).
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/GameDir.h"

namespace sce::test {

class SoundTestPlatform : public HeadlessPlatform {
 public:
  explicit SoundTestPlatform(int rate = 44100) : HeadlessPlatform(HeadlessOptions{}), audio_(rate) {
    audio_.SetCapture(true);
  }
  AudioSink* Audio() override { return &audio_; }
  HeadlessAudio& Output() { return audio_; }
  // Moves the virtual clock on and mixes up to the new time.
  void Advance(uint32_t ms) {
    Sleep(ms);
    audio_.AdvanceTo(Elapsed());
  }

 private:
  HeadlessAudio audio_;
};

// Peak absolute level of the left channel of stereo frames [from, to).
inline int Peak(const std::vector<int16_t>& stereo, size_t from, size_t to) {
  int peak = 0;
  for (size_t f = from; f < to && 2 * f < stereo.size(); ++f) peak = std::max(peak, std::abs(int(stereo[2 * f])));
  return peak;
}

}  // namespace sce::test
