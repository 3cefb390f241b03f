/*
 * Opens an SDL output device for 16-bit stereo and lets SDL's audio thread pull sound from an
 * AudioSource. The constructor leaves the device paused; Start hands over the source and unpauses,
 * and Stop takes the source away again. The source pointer is shared between threads and changes
 * only under the device lock. Without a device the object still works as a silent sink.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/sdl/QuietStderr.h"

namespace sce {

namespace {

// About 11 ms at 48 kHz: short enough for effects to feel immediate, long
// enough that a loaded machine does not starve the device.
constexpr int kFrames = 512;

void ReportSilence() {
  fprintf(stderr, "sce: no audio device, running silent\n");
  fflush(stderr);
}

}  // namespace

SdlAudio::SdlAudio(Diagnostics& diag, const std::string& device, int frames) {
  // Mutes stderr while drivers are probed; every path calls Restore before printing, or our own
  // message would be lost too.
  QuietStderr quiet(diag.Verbose());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.Restore();
    if (diag.Verbose()) diag.Note(std::string("audio: no audio subsystem: ") + SDL_GetError());
    ReportSilence();
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec native{};
  char* name = nullptr;
  // The rate comes from the default device even when another is named; 0 makes the request below
  // fall back to 48000.
  int nativeRate = SDL_GetDefaultAudioInfo(&name, &native, 0) == 0 ? native.freq : 0;
  // name is always SDL's allocation or null, so the one SDL_free at the end fits both cases.
  if (!device.empty()) {
    SDL_free(name);
    name = SDL_strdup(device.c_str());
  }
  SDL_AudioSpec want{};
  want.freq = nativeRate > 0 ? nativeRate : 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = Uint16(frames > 0 ? frames : kFrames);
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer resamples to whatever rate the device keeps; SDL converts the rest.
  device_ =
      SDL_OpenAudioDevice(name, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  // A named device that fails to open is replaced by the default one; with no name the first
  // attempt already was the default.
  if (device_ == 0 && name) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  quiet.Restore();
  if (device_ == 0) {
    if (diag.Verbose()) diag.Note(std::string("audio: cannot open the audio device: ") + SDL_GetError());
    ReportSilence();
  } else {
    // Set only on success, so a rate of 0 keeps meaning that there is no device.
    rate_ = have.freq;
    if (diag.Verbose())
      diag.Note("audio: device \"" + std::string(name ? name : "default") + "\" driver " +
                (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " + std::to_string(have.freq) +
                " Hz, " + std::to_string(have.channels) + " channels, 16-bit, " + std::to_string(have.samples) +
                " frames per buffer");
  }
  SDL_free(name);
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The source is in place before the device is unpaused. It is not owned here and must stay alive
// until Stop returns or the device is closed.
bool SdlAudio::Start(AudioSource* source) {
  if (!device_ || !source) return false;
  SDL_LockAudioDevice(device_);
  source_ = source;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// SDL holds the device lock while the callback runs, so taking it waits for a render in progress;
// after that the old source is no longer called.
void SdlAudio::Stop() {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  source_ = nullptr;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 1);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  if (!audio->source_) {
    std::memset(stream, 0, size_t(bytes));
    return;
  }
  // A stereo frame of two 16-bit samples is 4 bytes: 2048 bytes ask for 512 frames.
  audio->source_->RenderAudio(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4);
}

}  // namespace sce
