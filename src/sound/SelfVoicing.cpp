// Self-voicing: texts without a voice are spoken through the mixer, so they
// are heard (and written to --audio-out) like any sound. The text of a
// message is spoken until the message advances; the text of a focused choice
// when the focus moves to it. The player's self_voicing key (V) turns it on
// and off; the player's settings can turn it on at start.
#include <cstring>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// Japanese text takes the Japanese voice; text of single-byte characters only, the English one.
const char* VoiceFor(const std::string& sjis) {
  for (char c : sjis)
    if (IsDoubleByteLead(c)) return "ja";
  return "en";
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void CEngine::ToggleSelfVoicing() {
  auto& v = snd.voicing;
  v.on = !v.on;
  platform.Diag().Note(v.on ? "self-voicing on" : "self-voicing off");
  if (!v.on) {
    StopSpeech();
  } else if (v.lastMessageTask >= 0 && gfx.tasks.Find(v.lastMessageTask)) {
    // The message on screen is spoken at once.
    SpeakMessage(v.lastMessage, v.lastMessageTask);
  }
}

int CEngine::SpeakMessage(const std::string& spokenSjis, int waitTask) {
  auto& v = snd.voicing;
  v.lastMessage = spokenSjis;
  v.lastMessageTask = waitTask;
  if (!v.on) return 0;
  int ms = SpeakText(spokenSjis);
  if (ms > 0) v.messageTask = waitTask;
  return ms;
}

int CEngine::SpeakText(const std::string& spokenSjis) {
  auto& v = snd.voicing;
  StopSpeech();
  if (!v.on || Blank(spokenSjis)) return 0;
  audlib2::Mixer* mixer = Sound().Device().GetDevice();
  if (!mixer) return 0;
  SpeechSynthesizer& synth = platform.Speech();
  const char* voice = VoiceFor(spokenSjis);
  std::vector<int16_t> samples;
  if (!synth.Speak(SjisToUtf8(spokenSjis), voice, samples) || samples.empty() || synth.SampleRate() <= 0) {
    if (!v.failed) platform.Diag().Note(std::string("self-voicing: no speech for the voice \"") + voice + "\"");
    v.failed = true;
    return 0;
  }
  audlib2::WaveFormat format;
  format.formatTag = audlib2::kWaveFormatPcm;
  format.channels = 1;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.samplesPerSec = uint32_t(synth.SampleRate());
  format.avgBytesPerSec = format.samplesPerSec * 2;
  auto buffer = mixer->CreateBuffer(format, uint32_t(samples.size() * 2));
  void* data = nullptr;
  uint32_t bytes = 0;
  if (!buffer || !buffer->Lock(0, buffer->Bytes(), &data, &bytes, nullptr, nullptr)) return 0;
  std::memcpy(data, samples.data(), bytes);
  buffer->Unlock();
  buffer->Play(false);
  v.speech = std::move(buffer);
  return int(uint64_t(samples.size()) * 1000 / format.samplesPerSec);
}

void CEngine::StopSpeech() {
  auto& v = snd.voicing;
  if (v.speech) v.speech->Stop();
  v.speech.reset();
  v.messageTask = -1;
}

void CEngine::SelfVoicingFrame() {
  auto& v = snd.voicing;
  if (v.speech && v.messageTask >= 0 && !gfx.tasks.Find(v.messageTask)) StopSpeech();  // the message advanced
  if (v.speech && !v.speech->IsPlaying()) v.speech.reset();
  if (v.lastMessageTask >= 0 && !gfx.tasks.Find(v.lastMessageTask)) v.lastMessageTask = -1;
  if (!v.on) return;
  const CInput* focused = nullptr;
  for (int k = 0; k < input.list.Count(); ++k) {
    const CInput* w = input.list.At(k);
    if (w && !w->removed && w->IsHover() && !w->speech.empty()) focused = w;
  }
  if (focused == v.widget && (!focused || focused->id == v.widgetId)) return;
  v.widget = focused;
  v.widgetId = focused ? focused->id : -1;
  if (focused) SpeakText(focused->speech);
}

}  // namespace sce
