#include <espeak-ng/speak_lib.h>

#include <mutex>

#include "platform/Platform.h"
#include "platform/Speech.h"

namespace sce {
namespace {

// espeak-ng keeps one global state: every synthesis of the process goes
// through this lock, and its callback writes where the caller points it.
std::mutex gEspeakLock;
std::vector<int16_t>* gEspeakOut = nullptr;
int gEspeakRate = 0;  // 0: not set up yet, -1: it failed
std::string gEspeakVoice;
int gEspeakUsers = 0;

// The longest utterance kept: a minute of speech is far more than any message.
constexpr size_t kMaxSeconds = 60;

int Collect(short* wav, int count, espeak_EVENT*) {
  if (!gEspeakOut || !wav || count <= 0) return 0;
  if (gEspeakOut->size() + size_t(count) > kMaxSeconds * size_t(gEspeakRate)) return 1;  // stop
  gEspeakOut->insert(gEspeakOut->end(), wav, wav + count);
  return 0;
}

class EspeakSynthesizer final : public SpeechSynthesizer {
 public:
  EspeakSynthesizer() {
    std::lock_guard lock(gEspeakLock);
    ++gEspeakUsers;
  }
  // The last synthesizer gone, the library gives back what it holds.
  ~EspeakSynthesizer() override {
    std::lock_guard lock(gEspeakLock);
    if (--gEspeakUsers > 0 || gEspeakRate == 0) return;
    if (gEspeakRate > 0) espeak_Terminate();
    gEspeakRate = 0;
    gEspeakVoice.clear();
  }

  bool Speak(const std::string& utf8, const std::string& voice, std::vector<int16_t>& samples) override {
    samples.clear();
    std::lock_guard lock(gEspeakLock);
    if (!SetUp()) return false;
    if (voice != gEspeakVoice) {
      if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) return false;
      gEspeakVoice = voice;
    }
    gEspeakOut = &samples;
    espeak_ERROR e = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                                  nullptr);
    espeak_Synchronize();
    gEspeakOut = nullptr;
    return e == EE_OK;
  }

  int SampleRate() const override {
    std::lock_guard lock(gEspeakLock);
    return gEspeakRate > 0 ? gEspeakRate : 0;
  }

 private:
  // Under the lock.
  static bool SetUp() {
    if (gEspeakRate == 0) {
      // Synchronous output: the samples come back through the callback, and
      // the library never opens an audio device of its own.
      int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
      gEspeakRate = rate > 0 ? rate : -1;
      if (rate > 0) espeak_SetSynthCallback(Collect);
    }
    return gEspeakRate > 0;
  }
};

}  // namespace

std::unique_ptr<SpeechSynthesizer> MakeSpeechSynthesizer() { return std::make_unique<EspeakSynthesizer>(); }

SpeechSynthesizer& Platform::Speech() {
  if (!speech_) speech_ = MakeSpeechSynthesizer();
  return *speech_;
}

}  // namespace sce
