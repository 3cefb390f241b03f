#pragma once
// The engine's sound manager: a table of sounds, each on a numbered channel
// (the key). Key 0 is the music, 1..7 the voices, 8 and above the effects; -1
// marks a sound that fades out, so that its key is free at once for the next.
// CDxSoundEx adds fades driven by timers from the engine's task list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/timer/Timer.h"
#include "sound/audlib2/DirectSound.h"

namespace sce {

class Platform;

class CDxSound {
 public:
  explicit CDxSound(Platform& platform);
  virtual ~CDxSound();
  CDxSound(const CDxSound&) = delete;
  CDxSound& operator=(const CDxSound&) = delete;

  // Virtual operations, in this order.
  virtual bool LoadAndPlay(int key, const std::string& path, bool stream, bool loop);
  virtual bool StopChannel(int key);  // false when no entry has the key
  virtual void RemoveAt(int index);
  virtual void StopAll();  // the last entry first
  virtual bool IsLoopingAt(int index);

  // Loads path onto key (replacing what plays there); Ogg also from packs,
  // WAV only as loose files. False, silently, when anything fails.
  bool Load(int key, const std::string& path, bool stream);
  void SetChannelVolume(int key, int volume);
  bool IsChannelPlaying(int key);
  int GetChannelLength(int key);  // ms; 0 when no entry has the key
  // Every playing entry with a key >= firstKey (never a fading one).
  void SetVolumeFrom(int firstKey, int volume);
  void StopFrom(int firstKey);
  int IndexOfKey(int key) const;  // the last entry with that key, or -1

  int Count() const { return int(buffers_.size()); }
  int KeyAt(int index) const { return keys_[size_t(index)]; }
  int LengthAt(int index) const { return lengths_[size_t(index)]; }
  audlib2::CSoundBuffer* BufferAt(int index) const { return buffers_[size_t(index)].get(); }
  audlib2::CDirectSound& Device() { return device_; }

  // The path actually opened for path: "./ogg..." moves to "./oggl..." when that exists.
  std::string ResolveSoundPath(const std::string& path);

 protected:
  Platform& platform_;
  audlib2::CDirectSound device_;
  std::vector<std::unique_ptr<audlib2::CSoundBuffer>> buffers_;
  std::vector<int> keys_;
  std::vector<int> lengths_;

 private:
  std::shared_ptr<audlib2::CWaveReader> OpenDecoder(const std::string& path);
};

class CDxSoundEx : public CDxSound {
 public:
  explicit CDxSoundEx(Platform& platform) : CDxSound(platform) {}
  ~CDxSoundEx() override;

  bool StopChannel(int key) override;
  void RemoveAt(int index) override;
  void StopAll() override;

  // Opens the device on the platform's audio output. False (and a trace) when
  // there is none; the game then runs silently.
  bool CreateDevice();
  // Plays path on key at volume, rising from silence over fadeMs when > 0.
  // The fade timer returned is not started yet: the caller gives it an id,
  // starts it and adds it to the task list. Null without a fade or on failure.
  std::shared_ptr<CTimer> PlayFade(int key, const std::string& path, bool stream, bool loop, int volume, int fadeMs);
  void PlayLoaded(int key, bool loop, int volume);
  // ms = 0 stops at once; otherwise the entry moves to key -1 and fades to
  // silence. The timer is handled as PlayFade's.
  std::shared_ptr<CTimer> FadeOut(int key, int ms);
  void SetFade(int index, std::shared_ptr<CTimer> timer);
  // Once per main-loop iteration: drops sounds that stopped, drives fades.
  void Update();

  CTimer* FadeAt(int index) const;

 private:
  std::shared_ptr<CTimer>& FadeSlot(int index);
  std::vector<std::shared_ptr<CTimer>> fades_;
};

}  // namespace sce
