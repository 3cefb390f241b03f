#pragma once
// Text to speech for self-voicing (espeak-ng underneath): a whole utterance
// synthesised at once into mono 16-bit samples, which the engine plays
// through its mixer like any sound, so headless --audio-out carries it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sce {

class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;
  // The samples of utf8 spoken by voice ("ja", "en"), replacing samples;
  // false when the synthesizer or the voice is missing (samples then empty).
  virtual bool Speak(const std::string& utf8, const std::string& voice, std::vector<int16_t>& samples) = 0;
  // Frames per second of the samples.
  virtual int SampleRate() const = 0;
};

// The espeak-ng synthesizer; the library is set up on first use.
std::unique_ptr<SpeechSynthesizer> MakeSpeechSynthesizer();

}  // namespace sce
