// The WAV and Ogg decoders on arbitrary bytes: open, read everything, seek
// around, read again. Neither may crash, hang or read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "sound/audlib2/OggFileReader.h"
#include "sound/audlib2/PlainWavFileReader.h"
#include "support/ScratchDir.h"

namespace {

void Exercise(audlib2::CWaveReader& r) {
  std::vector<uint8_t> buf(8192);
  uint32_t n = 0;
  for (int i = 0; i < 64; ++i) {
    r.Read(buf.data(), uint32_t(buf.size()), &n);
    if (n == 0) break;
  }
  uint32_t length = r.GetLength();
  for (uint32_t f : {0u, length / 2, length, length + 1}) {
    if (r.Seek(f)) r.Read(buf.data(), 1024, &n);
  }
  r.Tell();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sce::fuzz::ScratchDir scratch("sce_fuzz_sound");
  static const std::string path = (scratch.Path() / "input").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  sce::FileSystem fs;
  {
    audlib2::CPlainWavFileReader wav(fs);
    if (wav.Open(path)) Exercise(wav);
  }
  {
    audlib2::COggFileReader ogg(fs);
    if (ogg.Open(path)) Exercise(ogg);
  }
  return 0;
}
