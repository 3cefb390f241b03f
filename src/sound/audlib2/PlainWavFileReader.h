#pragma once
// Uncompressed RIFF WAVE files (loose files only).
#include <memory>
#include <string_view>

#include "platform/FileSystem.h"
#include "sound/audlib2/WaveReader.h"

namespace audlib2 {

class CPlainWavFileReader : public CWaveReader {
 public:
  explicit CPlainWavFileReader(sce::FileSystem& fs) : fs_(fs) {}
  ~CPlainWavFileReader() override { Close(); }

  // False (nothing left open) for a missing file, a non-RIFF/WAVE or non-PCM
  // file, or one without a data chunk; false also when a file is already open.
  bool Open(std::string_view path);

  void Close() override;
  bool IsOpen() const override { return file_ != nullptr; }
  bool Read(void* buffer, uint32_t bytes, uint32_t* bytesRead) override;
  bool Seek(uint32_t frame) override;
  uint32_t Tell() override;
  bool IsEnd() const override { return IsOpen() && remaining_ == 0; }
  WaveFormat GetFormat() const override { return format_; }
  uint32_t GetLength() const override;

 private:
  sce::FileSystem& fs_;
  std::unique_ptr<sce::FileReader> file_;
  uint32_t dataOffset_ = 0;
  uint32_t dataSize_ = 0;
  uint32_t remaining_ = 0;
  WaveFormat format_;
};

}  // namespace audlib2
