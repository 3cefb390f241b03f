// The "GLPK" container of compiled scripts: a 12-byte header ("GLPK", the
// decompressed size, the inversion flag) and an LZSS stream to the end of the
// file, stored bitwise inverted when the flag is set.
#include <cstring>

#include "platform/FileSystem.h"
#include "resource/Lzss.h"

namespace sce {

namespace {

uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

}  // namespace

size_t CLzss::InvertBytes(uint8_t* buffer, size_t length) {
  for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<uint8_t>(~buffer[i]);
  return length;
}

int CLzss::ReadGlpk(std::span<const uint8_t> file, std::vector<uint8_t>& output) {
  output.clear();
  glpkHeader_ = {};
  if (file.size() < kGlpkHeaderSize) return -1;
  glpkHeader_.magic = ReadLe32(file.data());
  glpkHeader_.decompressedSize = ReadLe32(file.data() + 4);
  glpkHeader_.inverted = ReadLe32(file.data() + 8);
  if (std::memcmp(file.data(), "GLPK", 4) != 0) return -1;
  std::span<const uint8_t> payload = file.subspan(kGlpkHeaderSize);
  // A larger size than the stream can hold is a corrupt header, refused
  // before anything is allocated for it.
  if (glpkHeader_.decompressedSize > MaxDecodedSize(payload.size())) return -1;
  int result;
  if (glpkHeader_.inverted != 0) {
    std::vector<uint8_t> plain(payload.begin(), payload.end());
    InvertBytes(plain.data(), plain.size());
    result = Decode(plain, output, glpkHeader_.decompressedSize);
  } else {
    result = Decode(payload, output, glpkHeader_.decompressedSize);
  }
  return result == kOk ? 0 : -1;
}

int CLzss::LoadGlpkFile(FileSystem& fs, std::string_view path, std::vector<uint8_t>& output, size_t maxBytes,
                        bool* tooLarge) {
  output.clear();
  auto file = fs.ReadAll(path, maxBytes, tooLarge);
  if (!file) return -1;
  return ReadGlpk(*file, output);
}

bool CLzss::BuildGlpk(std::span<const uint8_t> content, bool invert, std::vector<uint8_t>& file) {
  file.clear();
  if (content.empty() || content.size() > UINT32_MAX) return false;
  std::vector<uint8_t> stream = EncodeStream(content);
  if (invert) InvertBytes(stream.data(), stream.size());
  file.resize(kGlpkHeaderSize);
  std::memcpy(file.data(), "GLPK", 4);
  WriteLe32(file.data() + 4, static_cast<uint32_t>(content.size()));
  WriteLe32(file.data() + 8, invert ? 1 : 0);
  file.insert(file.end(), stream.begin(), stream.end());
  return true;
}

}  // namespace sce
