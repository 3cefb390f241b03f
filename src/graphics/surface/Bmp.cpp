#include "graphics/surface/Bmp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/surface/BitmapHeader.h"
#include "graphics/surface/SurfaceMemory.h"
#include "platform/FileSystem.h"
#include "resource/ResourceFile.h"

namespace sce {

namespace {

constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kRowAlignment = 64;
constexpr size_t kBmpHeadersSize = kBmpFileHeaderSize + BitmapInfoHeader::kSize;  // 54

// Reads a data file opened by the resource lookup; reading never leaves the
// file or pack member.
class ResourceSource final : public ByteSource {
 public:
  explicit ResourceSource(CResourceFile& file) : file_(file) {}
  size_t Read(void* buffer, size_t n) override { return file_.Read(buffer, n); }
  uint64_t Remaining() const override {
    const int64_t left = static_cast<int64_t>(file_.size()) - file_.Tell();
    return left > 0 ? static_cast<uint64_t>(left) : 0;
  }

 private:
  CResourceFile& file_;
};

bool ReadExact(ByteSource& in, void* buffer, size_t n) { return in.Read(buffer, n) == n; }

// Reads and drops n bytes.
bool Skip(ByteSource& in, uint64_t n) {
  uint8_t scratch[4096];
  while (n > 0) {
    const size_t step = static_cast<size_t>(std::min<uint64_t>(n, sizeof scratch));
    if (!ReadExact(in, scratch, step)) return false;
    n -= step;
  }
  return true;
}

}  // namespace

// ---- sources ----

size_t FileSource::Read(void* buffer, size_t n) { return file_.Read(buffer, n); }

uint64_t FileSource::Remaining() const {
  const int64_t left = file_.Size() - file_.Tell();
  return left > 0 ? static_cast<uint64_t>(left) : 0;
}

size_t MemorySource::Read(void* buffer, size_t n) {
  n = std::min(n, size_ - pos_);
  if (n) std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  return n;
}

// ---- the surface ----

void CBmp::Deleter::operator()(uint8_t* p) const {
  std::free(p);
  SurfaceMemory::Release(bytes);
}

CBmp::~CBmp() = default;

bool CBmp::Create(int width, int height) { return Allocate(width, height, true); }

bool CBmp::Allocate(int width, int height, bool zeroed) {
  Release();
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
  // calloc: a new surface is transparent black, and large blocks come from
  // the system already zeroed. A copy about to be overwritten skips that.
  // The pixels start on a cache line (malloc only promises 16 bytes), so
  // rows whose length is a multiple of 64 bytes (every 16-pixel width, the
  // screen's among them) never straddle one line more than they must; the
  // kernels are measurably faster on such rows.
  const size_t bytes = static_cast<size_t>(width) * height * 4 + kRowAlignment;
  auto* p = static_cast<uint8_t*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
  if (!p) return false;
  SurfaceMemory::Hold(bytes);
  block_ = std::unique_ptr<uint8_t, Deleter>(p, Deleter{bytes});
  bits_ = p + (kRowAlignment - reinterpret_cast<uintptr_t>(p) % kRowAlignment) % kRowAlignment;
  bounds_ = {0, 0, width, height};
  return true;
}

bool CBmp::CreatePicture(int width, int height) {
  Release();
  return SurfaceMemory::AdmitPicture(width, height) && Create(width, height);
}

void CBmp::Release() {
  block_.reset();
  bits_ = nullptr;
  bounds_ = {};
}

namespace {

int LoadResource(CBmp& image, CResourceFile& file, std::string_view path) {
  if (!file.Open(path)) {
    image.Release();
    return 0;
  }
  ResourceSource source(file);
  const int result = image.Load(source);
  file.Close();
  return result;
}

}  // namespace

int CBmp::LoadPath(FileSystem& fs, std::string_view path) {
  CResourceFile file(fs);
  return LoadResource(*this, file, path);
}

int CBmp::LoadPath(Platform& platform, std::string_view path) {
  CResourceFile file(platform);
  return LoadResource(*this, file, path);
}

int CBmp::Load(FileReader& file) {
  FileSource source(file);
  return Load(source);
}

std::unique_ptr<CBmp> CBmp::CopyRegion(int left, int top, int right, int bottom) const {
  auto out = std::make_unique<CBmp>();
  if (!out->Create(right - left, bottom - top)) return nullptr;
  if (bits_) BlitSurface(*out, *this, -left, -top, Width(), Height());
  return out;
}

std::unique_ptr<CBmp> CBmp::Clone() const {
  auto out = std::make_unique<CBmp>();
  if (!bits_ || !out->Allocate(Width(), Height(), false)) return nullptr;
  std::memcpy(out->bits_, bits_, ByteSize());
  return out;
}

bool CBmp::CopyPixelsTo(CBmp& other) const {
  if (Width() != other.Width() || Height() != other.Height()) return false;
  if (bits_ && other.bits_ && bits_ != other.bits_) std::memcpy(other.bits_, bits_, ByteSize());
  return true;
}

int CBmp::WriteBmp(std::vector<uint8_t>& out) const {
  if (!bits_) return 0;
  const size_t pixels = ByteSize();
  const size_t start = out.size();
  out.resize(start + kBmpHeadersSize + pixels);
  uint8_t* p = out.data() + start;
  p[0] = 'B';
  p[1] = 'M';
  WriteLe32(p + 2, static_cast<uint32_t>(kBmpHeadersSize + pixels));
  WriteLe32(p + 6, 0);
  WriteLe32(p + 10, static_cast<uint32_t>(kBmpHeadersSize));
  BitmapInfoHeader::Make(Width(), Height()).Write(p + kBmpFileHeaderSize);
  std::memcpy(p + kBmpHeadersSize, bits_, pixels);
  return static_cast<int>(kBmpHeadersSize + pixels);
}

uint32_t CBmp::PixelAt(int x, int y) const {
  if (!bits_ || !bounds_.Contains(x, y)) return 0;
  return ReadLe32(Row(y) + static_cast<size_t>(x) * 4);
}

void CBmp::SetPixel(int x, int y, uint32_t argb) {
  if (bits_ && bounds_.Contains(x, y)) WriteLe32(Row(y) + static_cast<size_t>(x) * 4, argb);
}

// BMP reading. Pictures of 32 bits are read as they are. Pictures of 24 bits
// (3 bytes per pixel, rows padded to 4 bytes) are widened to the 32-bit
// layout with alpha 0, as the JPEG decoder leaves it. Anything else (other bit
// counts, compressed or top-down files, sizes the file cannot hold) gives no
// surface.
int CBmp::Load(ByteSource& in) {
  Release();
  uint8_t head[kBmpHeadersSize];
  if (!ReadExact(in, head, sizeof head)) return 0;
  if (head[0] != 'B' || head[1] != 'M') return 0;
  const BitmapInfoHeader info = BitmapInfoHeader::Parse(head + kBmpFileHeaderSize);
  if (info.bitCount < 24) return 0;
  if (info.bitCount != 24 && info.bitCount != 32) return 0;
  // Compression 3 (bit fields) with the masks of this very layout is what
  // image editors write for 32-bit pictures; other masks would need
  // converting and are refused.
  constexpr uint32_t kBitFields = 3;
  const bool bitFields = info.compression == kBitFields && info.bitCount == 32;
  if ((info.compression != 0 && !bitFields) || !info.HasSurfaceSize(kMaxSurfaceSide)) return 0;
  // Files of this system put the pixels right after the headers; other
  // writers may place them further on (larger headers, masks, colour tables).
  const uint32_t dataOffset = ReadLe32(head + 10);
  const uint64_t gap = dataOffset > kBmpHeadersSize ? dataOffset - kBmpHeadersSize : 0;
  const uint64_t srcRow = info.bitCount == 32 ? static_cast<uint64_t>(info.width) * 4
                                              : (static_cast<uint64_t>(info.width) * 3 + 3) & ~uint64_t{3};
  if (gap + srcRow * static_cast<uint64_t>(info.height) > in.Remaining()) return 0;
  // The red, green and blue masks follow the 40 bytes of the info header,
  // inside a larger header or right after it.
  uint8_t masks[12] = {};
  const uint64_t maskBytes = bitFields ? sizeof masks : 0;
  if (maskBytes > gap || !ReadExact(in, masks, static_cast<size_t>(maskBytes)) || !Skip(in, gap - maskBytes)) return 0;
  if (bitFields && (ReadLe32(masks) != 0x00FF0000 || ReadLe32(masks + 4) != 0x0000FF00 || ReadLe32(masks + 8) != 0xFF))
    return 0;
  if (!CreatePicture(info.width, info.height)) return 0;
  bool ok = true;
  if (info.bitCount == 32) {
    ok = ReadExact(in, bits_, ByteSize());
  } else {
    std::vector<uint8_t> row(static_cast<size_t>(srcRow));
    for (int y = 0; y < info.height && ok; ++y) {
      ok = ReadExact(in, row.data(), row.size());
      uint8_t* d = bits_ + static_cast<size_t>(y) * info.width * 4;
      for (int x = 0; x < info.width; ++x) {
        d[x * 4] = row[x * 3];
        d[x * 4 + 1] = row[x * 3 + 1];
        d[x * 4 + 2] = row[x * 3 + 2];
      }
    }
  }
  if (!ok) {
    Release();
    return 0;
  }
  return 1;
}

int CBmp::Save(FileSystem& fs, std::string_view path) {
  std::vector<uint8_t> image;
  if (!WriteBmp(image)) return 0;
  return fs.WriteAll(path, image) ? 1 : 0;
}

}  // namespace sce
