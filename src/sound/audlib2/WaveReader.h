#pragma once
// The decoder interface the playback library pulls PCM from. Positions and
// lengths are sample frames (one sample for every channel); reads are bytes.
#include <cstddef>
#include <cstdint>

namespace audlib2 {

// The 16-byte PCM wave format record, field for field.
struct WaveFormat {
  uint16_t formatTag = 0;  // 1 = PCM
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;  // bytes per frame
  uint16_t bitsPerSample = 0;
};
static_assert(sizeof(WaveFormat) == 16);

constexpr uint16_t kWaveFormatPcm = 1;

class CWaveReader {
 public:
  CWaveReader() = default;
  CWaveReader(const CWaveReader&) = delete;
  CWaveReader& operator=(const CWaveReader&) = delete;
  virtual ~CWaveReader() = default;

  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Copies up to bytes of PCM into buffer; *bytesRead (when given) receives
  // the count. False only when nothing is open.
  virtual bool Read(void* buffer, uint32_t bytes, uint32_t* bytesRead) = 0;
  virtual bool Seek(uint32_t frame) = 0;
  virtual uint32_t Tell() = 0;
  virtual bool IsEnd() const = 0;
  virtual WaveFormat GetFormat() const = 0;
  virtual uint32_t GetLength() const = 0;
  virtual uint32_t GetLoopStart() const { return 0; }
  virtual uint32_t GetLoopEnd() const { return GetLength(); }
  // 0 plays once; -1 would mean endless.
  virtual int GetLoopCount() const { return 0; }
  // Longer than three seconds at 44100 Hz.
  virtual bool IsLong() const { return GetLength() > 132300; }
};

}  // namespace audlib2
