// Where a movie's bytes come from: a game file (found as every game file is,
// without regard to letter case), or memory.
#include <algorithm>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/MovieDecoder.h"

namespace sce {
namespace {

class FileBytes : public MovieByteSource {
 public:
  bool Open(FileSystem& fs, std::string_view path) { return file_.Open(fs, path); }
  int64_t Read(uint8_t* buffer, size_t n) override {
    // Answered early, as a count of 0 before the end would be taken for a read error below.
    if (n == 0) return 0;
    size_t got = file_.Read(buffer, n);
    // A count of 0 has two meanings: at the end no bytes are left, short of it the read failed.
    if (got == 0 && file_.Tell() < file_.Size()) return -1;
    return int64_t(got);
  }
  bool Seek(int64_t position) override { return position <= file_.Size() && file_.Seek(position); }
  int64_t Size() const override { return file_.Size(); }

 private:
  FileReader file_;
};

// at_ never passes size_, because Read advances by no more than what is left and Seek refuses
// positions beyond the end, so size_ - at_ cannot wrap. With 10 bytes and at_ at 8, a request for
// 5 gives 2 and the next gives 0.
class MemoryBytes : public MovieByteSource {
 public:
  MemoryBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t Read(uint8_t* buffer, size_t n) override {
    size_t k = std::min(n, size_ - at_);
    if (k > 0) std::memcpy(buffer, data_ + at_, k);
    at_ += k;
    return int64_t(k);
  }
  bool Seek(int64_t position) override {
    if (position < 0 || uint64_t(position) > size_) return false;
    at_ = size_t(position);
    return true;
  }
  int64_t Size() const override { return int64_t(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

std::unique_ptr<MovieByteSource> OpenMovieFile(FileSystem& fs, std::string_view path) {
  auto bytes = std::make_unique<FileBytes>();
  if (!bytes->Open(fs, path)) return nullptr;
  return bytes;
}

std::unique_ptr<MovieByteSource> MovieBytesInMemory(const uint8_t* data, size_t size) {
  return std::make_unique<MemoryBytes>(data, size);
}

}  // namespace sce
