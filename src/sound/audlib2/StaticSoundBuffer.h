#pragma once
// A buffer that holds a whole decoded sound (voices).
#include <memory>

#include "sound/audlib2/DirectSound.h"

namespace audlib2 {

class CStaticSoundBuffer : public CSoundBuffer {
 public:
  CStaticSoundBuffer() = default;
  ~CStaticSoundBuffer() override;

  // Decodes the whole of an open decoder; keeps no share of it afterwards.
  bool Create(CDirectSound& device, std::shared_ptr<CWaveReader> decoder);

  bool Play(bool loop) override;
  bool Stop() override;
  bool IsPlaying() override;
  bool SetVolume(int32_t volume) override;
  bool GetVolume(int32_t* volume) override;
  bool IsLooping() override { return looping_; }
  bool SetFrequency(uint32_t hz) override;
  bool GetFrequency(uint32_t* hz) override;

 private:
  std::unique_ptr<MixerBuffer> buffer_;
  bool looping_ = false;
};

}  // namespace audlib2
