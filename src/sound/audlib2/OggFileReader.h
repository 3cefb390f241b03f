#pragma once
// Ogg Vorbis decoded to 16-bit signed little-endian PCM with libvorbisfile.
// The source is a byte window of an open file, so a member of a pack plays in
// place: every position the library sees is relative to the window.
#include <memory>
#include <string_view>

#include "platform/FileSystem.h"
#include "sound/audlib2/WaveReader.h"

namespace audlib2 {

// A byte window [base, base + size) of an open file.
struct FileWindowSource {
  std::unique_ptr<sce::FileReader> file;
  int64_t base = 0;
  int64_t size = 0;
};

class COggFileReader : public CWaveReader {
 public:
  explicit COggFileReader(sce::FileSystem& fs);
  ~COggFileReader() override;

  // The whole file as the window.
  bool Open(std::string_view path);
  // Takes over the window's file; it is closed by the decoder from now on,
  // also when opening fails. False when already open (the window is closed).
  bool OpenWindow(FileWindowSource window);

  void Close() override;
  bool IsOpen() const override;
  bool Read(void* buffer, uint32_t bytes, uint32_t* bytesRead) override;
  bool Seek(uint32_t frame) override;
  uint32_t Tell() override;
  bool IsEnd() const override { return IsOpen() && endReached_; }
  WaveFormat GetFormat() const override { return format_; }
  uint32_t GetLength() const override { return uint32_t(totalFrames_); }

 private:
  struct Stream;
  sce::FileSystem& fs_;
  std::unique_ptr<Stream> stream_;
  WaveFormat format_;
  int32_t totalFrames_ = 0;
  bool endReached_ = false;
};

}  // namespace audlib2
