/*
 * Decodes a complete sound into one mixer buffer up front, after which playing needs neither the
 * decoder nor a worker. Create has to succeed first: until then buffer_ is empty and the playback
 * calls return false. Volumes are linear at this interface and converted to and from the mixer's
 * hundredths of a decibel.
 */
#include "sound/audlib2/StaticSoundBuffer.h"

#include <algorithm>

namespace audlib2 {

CStaticSoundBuffer::~CStaticSoundBuffer() {
  if (buffer_) buffer_->Stop();
}

bool CStaticSoundBuffer::Create(CDirectSound& device, std::shared_ptr<CWaveReader> decoder) {
  if (!device.GetDevice() || !decoder || !decoder->IsOpen() || buffer_) return false;
  WaveFormat format = decoder->GetFormat();
  // Multiplied in 64 bits so a long sound cannot wrap to a small size and slip past the limit
  // below.
  uint64_t bytes = uint64_t(decoder->GetLength()) * format.blockAlign;
  if (bytes == 0 || bytes > 0x7FFFFFFF) return false;
  auto buffer = device.GetDevice()->CreateBuffer(format, uint32_t(bytes));
  if (!buffer) return false;
  void* p1;
  void* p2;
  uint32_t n1, n2;
  // Locking the whole buffer from offset 0 does not wrap, so the first part covers it all and p2
  // needs no filling.
  if (!buffer->Lock(0, buffer->Bytes(), &p1, &n1, &p2, &n2)) return false;
  uint32_t got = 0;
  bool ok = decoder->Read(p1, n1, &got);
  // A source shorter than it claimed leaves the rest of the buffer silent.
  if (got < n1)
    std::fill(static_cast<uint8_t*>(p1) + got, static_cast<uint8_t*>(p1) + n1,
              uint8_t(format.bitsPerSample == 8 ? 0x80 : 0));
  buffer->Unlock();
  if (!ok) return false;
  buffer_ = std::move(buffer);
  looping_ = decoder->GetLoopCount() < 0;
  return true;
}

bool CStaticSoundBuffer::Play(bool loop) {
  if (!buffer_) return false;
  buffer_->Stop();
  buffer_->SetCurrentPosition(0);
  looping_ = loop;
  return buffer_->Play(loop);
}

bool CStaticSoundBuffer::Stop() { return buffer_ && buffer_->Stop(); }
bool CStaticSoundBuffer::IsPlaying() { return buffer_ && buffer_->IsPlaying(); }

bool CStaticSoundBuffer::SetVolume(int32_t volume) {
  return buffer_ && buffer_->SetVolume(LinearToHundredthsDb(volume));
}

bool CStaticSoundBuffer::GetVolume(int32_t* volume) {
  if (!buffer_) return false;
  *volume = HundredthsDbToLinear(buffer_->GetVolume());
  return true;
}

bool CStaticSoundBuffer::SetFrequency(uint32_t hz) { return buffer_ && buffer_->SetFrequency(hz); }

bool CStaticSoundBuffer::GetFrequency(uint32_t* hz) {
  if (!buffer_) return false;
  *hz = buffer_->GetFrequency();
  return true;
}

}  // namespace audlib2
