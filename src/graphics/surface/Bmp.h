#pragma once
// A surface: one block of 32-bit pixels (bytes blue, green, red, alpha; rows
// stored bottom-up, width * 4 bytes per row, no gaps), owned by the surface.
// A new surface is zero-filled, i.e. transparent black. The image formats
// derive from CBmp and override Load and Save; CBmp itself reads and writes BMP.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Rect.h"

namespace sce {

class FileSystem;
class FileReader;
class Platform;

// Largest width or height a surface may have; bigger pictures are refused so
// that a corrupt header cannot ask for gigabytes.
constexpr int kMaxSurfaceSide = 16384;

// Where a picture's bytes come from: an open file (loose or pack member,
// positioned at the picture's first byte) or a block of memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Bytes read; fewer at the end of the data, 0 on error.
  virtual size_t Read(void* buffer, size_t n) = 0;
  // An upper bound of the bytes still readable. Loaders refuse headers that
  // promise more pixel data than this, so nothing is allocated beyond what the
  // source can hold.
  virtual uint64_t Remaining() const = 0;
};

// Reads an open FileReader from its current position.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(FileReader& file) : file_(file) {}
  size_t Read(void* buffer, size_t n) override;
  uint64_t Remaining() const override;

 private:
  FileReader& file_;
};

// Reads a block of memory (tests, fuzzing, pictures embedded in save files).
class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  size_t Read(void* buffer, size_t n) override;
  uint64_t Remaining() const override { return size_ - pos_; }
  size_t Position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class CBmp {
 public:
  CBmp() = default;
  CBmp(const CBmp&) = delete;
  CBmp& operator=(const CBmp&) = delete;

  // Virtual operations, in this order: destructor, Load, Save.
  virtual ~CBmp();
  // Reads the picture from the source (here: a BMP file image). Returns 1 when
  // a surface was made, 0 otherwise; a failed load leaves the surface empty.
  virtual int Load(ByteSource& in);
  // Writes the picture to path (here: a BMP file). 1 on success, 0 when the
  // file cannot be written.
  virtual int Save(FileSystem& fs, std::string_view path);

  // Releases any previous pixels and makes a zero-filled width x height
  // surface. False (and empty) for sizes outside 1..kMaxSurfaceSide or when
  // memory runs out.
  bool Create(int width, int height);
  void Release();
  bool IsEmpty() const { return bits_ == nullptr; }

  // Opens path through the resource lookup (loose file or pack member), calls
  // Load on it and closes it. Result of Load, 0 when the file cannot be opened.
  int LoadPath(FileSystem& fs, std::string_view path);
  // The same; a pack that holds no members is reported in a message box.
  int LoadPath(Platform& platform, std::string_view path);
  // Convenience: Load from an open file at its current position.
  int Load(FileReader& file);

  // A new surface holding the region (right - left) x (bottom - top) at
  // (left, top); parts outside this surface stay transparent black. Null when
  // the region is empty or too big.
  std::unique_ptr<CBmp> CopyRegion(int left, int top, int right, int bottom) const;
  std::unique_ptr<CBmp> Clone() const;
  // False when the sizes differ; else copies every byte into other.
  bool CopyPixelsTo(CBmp& other) const;

  // Appends the surface as a BMP file image (54-byte headers, then the rows in
  // memory order) to out; returns the number of bytes appended (0 when empty).
  int WriteBmp(std::vector<uint8_t>& out) const;

  int Width() const { return bounds_.right; }
  int Height() const { return bounds_.bottom; }
  const Rect& Bounds() const { return bounds_; }
  uint8_t* Bits() { return bits_; }
  const uint8_t* Bits() const { return bits_; }
  size_t ByteSize() const { return static_cast<size_t>(bounds_.right) * 4 * static_cast<size_t>(bounds_.bottom); }
  // Row y in top-down picture coordinates (row 0 is the top line).
  uint8_t* Row(int y) { return bits_ + static_cast<size_t>(bounds_.bottom - 1 - y) * bounds_.right * 4; }
  const uint8_t* Row(int y) const { return bits_ + static_cast<size_t>(bounds_.bottom - 1 - y) * bounds_.right * 4; }
  // Pixel (x, y) top-down as the little-endian word 0xAARRGGBB.
  uint32_t PixelAt(int x, int y) const;
  void SetPixel(int x, int y, uint32_t argb);

 protected:
  // Create for a picture being decoded: also false when the picture would take
  // the surfaces past the picture budget (graphics/surface/SurfaceMemory.h).
  bool CreatePicture(int width, int height);

 private:
  // Create, with the pixels left as they come when zeroed is false.
  bool Allocate(int width, int height, bool zeroed);
  struct Deleter {
    Deleter() : bytes(0) {}
    explicit Deleter(size_t n) : bytes(n) {}
    void operator()(uint8_t* p) const;
    size_t bytes;  // counted in SurfaceMemory while the block lives
  };
  std::unique_ptr<uint8_t, Deleter> block_;
  uint8_t* bits_ = nullptr;  // the first pixel: block_ moved on to a cache line
  Rect bounds_{};
};

// ---- Drawing services over surfaces ----

// Sets the alpha byte of count pixels (a row or a whole block), leaving the
// colours alone.
void SetAlphaBytes(uint8_t* pixels, size_t count, uint8_t alpha);

// A limit that leaves everything in.
constexpr Rect kUnlimited{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};

// HALFTONE: area-averaging resampler (thumbnails, blur, averaged mosaic).
// ColorOnColor: nearest pixel, all four bytes copied (mosaic enlargement,
// alpha-keeping zoom).
enum class StretchMode { Halftone, ColorOnColor };

// A new width x height surface holding the whole source scaled with HALFTONE.
// Null when the size is invalid or the source is empty.
std::unique_ptr<CBmp> StretchSurface(const CBmp& src, int width, int height);
// Scales srcRect of src onto dstRect of dst (clipped to dst's bounds; parts
// of srcRect outside src read as transparent black). Only the part inside
// limit is written; every pixel there is the same as without the limit.
void StretchRect(CBmp& dst, const Rect& dstRect, const CBmp& src, const Rect& srcRect, StretchMode mode,
                 const Rect& limit = kUnlimited);

// colorref is the platform colour 0x00BBGGRR; the fills write alpha 0.
void FillSurface(CBmp& surface, uint32_t colorref);
void FillSurfaceRect(CBmp& surface, const Rect& rect, uint32_t colorref);
// Copies the source's top-left width x height pixels (all four bytes) to
// (x, y) in dst, clipped to both surfaces.
void BlitSurface(CBmp& dst, const CBmp& src, int x, int y, int width, int height);

// One colour per n x n block (averaged when average is set, else picked),
// enlarged back without smoothing. dst must have src's size; n >= 1. Only the
// part of dst inside limit is written.
void MosaicStretch(CBmp& dst, const CBmp& src, int n, bool average, const Rect& limit = kUnlimited);
// Averages n x n blocks and enlarges with smoothing. dst must have src's size.
void BlurStretch(CBmp& dst, const CBmp& src, int n, const Rect& limit = kUnlimited);

// The wave effect over two buffers of width x height pixels without skips:
// row i of dst is row i of src shifted by sin((i + t) * f) * sin(q * t) * a
// pixels; pixels shifted in from outside are transparent black. q = f = 0
// selects the default rate and frequency.
void RasterShiftRows(uint8_t* dst, const uint8_t* src, int width, int height, int t, int a, double q, double f);

}  // namespace sce
