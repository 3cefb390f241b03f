#include "sound/audlib2/PlainWavFileReader.h"

#include <algorithm>
#include <cstring>

namespace audlib2 {
namespace {

uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool CPlainWavFileReader::Open(std::string_view path) {
  if (IsOpen()) return false;
  auto file = std::make_unique<sce::FileReader>();
  if (!file->Open(fs_, path)) return false;

  uint8_t head[20];
  if (file->Read(head, 20) != 20) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0 ||
      std::memcmp(head + 12, "fmt ", 4) != 0)
    return false;
  uint32_t riffSize = U32(head + 4);
  uint32_t fmtSize = U32(head + 16);

  uint8_t fmt[16];
  if (file->Read(fmt, 16) != 16) return false;
  WaveFormat format;
  format.formatTag = U16(fmt);
  format.channels = U16(fmt + 2);
  format.samplesPerSec = U32(fmt + 4);
  format.avgBytesPerSec = U32(fmt + 8);
  format.blockAlign = U16(fmt + 12);
  format.bitsPerSample = U16(fmt + 14);
  if (format.formatTag != kWaveFormatPcm) return false;
  // A format the mixer cannot play is as unusable as a missing file; a zero
  // block align would also divide by zero below.
  if (format.blockAlign == 0 || format.channels == 0 || format.samplesPerSec == 0 ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16))
    return false;

  // Chunk sizes come from the file: 64-bit arithmetic keeps a lying size from
  // wrapping the scan back to an earlier chunk (which could loop for ever).
  uint64_t end = uint64_t(riffSize) + 8;
  uint64_t p = 20 + uint64_t(fmtSize);
  while (p < end) {
    uint8_t chunk[8];
    if (!file->Seek(int64_t(p)) || file->Read(chunk, 8) != 8) return false;
    uint32_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (p + 8 > 0xFFFFFFFFu) return false;
      dataOffset_ = uint32_t(p + 8);
      // A data chunk claiming more than the file holds is read up to the file's end.
      uint64_t available = file->Size() > int64_t(p + 8) ? uint64_t(file->Size()) - (p + 8) : 0;
      dataSize_ = uint32_t(std::min<uint64_t>(size, available));
      dataSize_ -= dataSize_ % format.blockAlign;
      remaining_ = dataSize_;
      format_ = format;
      if (!file->Seek(dataOffset_)) return false;
      file_ = std::move(file);
      return true;
    }
    p += 8 + uint64_t(size);
  }
  return false;
}

void CPlainWavFileReader::Close() {
  file_.reset();
  dataOffset_ = dataSize_ = remaining_ = 0;
  format_ = WaveFormat{};
}

bool CPlainWavFileReader::Read(void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  if (!IsOpen()) return false;
  uint32_t n = std::min(remaining_, bytes);
  uint32_t got = n ? uint32_t(file_->Read(buffer, n)) : 0;
  remaining_ -= got;
  if (bytesRead) *bytesRead = got;
  return true;
}

bool CPlainWavFileReader::Seek(uint32_t frame) {
  if (!IsOpen()) return false;
  uint64_t pos = uint64_t(frame) * format_.blockAlign;
  if (pos > dataSize_ || !file_->Seek(int64_t(dataOffset_) + int64_t(pos))) return false;
  remaining_ = dataSize_ - uint32_t(pos);
  return true;
}

uint32_t CPlainWavFileReader::Tell() {
  if (!IsOpen()) return 0;
  return (dataSize_ - remaining_) / format_.blockAlign;
}

uint32_t CPlainWavFileReader::GetLength() const { return format_.blockAlign ? dataSize_ / format_.blockAlign : 0; }

}  // namespace audlib2
