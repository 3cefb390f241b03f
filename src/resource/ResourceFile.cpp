/*
 * Turns a path into a byte range of some host file and reads only within that range.
 * LocateResource decides between loose file and pack member, FileWindow enforces the range, and
 * CResourceFile joins the two, so its callers read both kinds alike. A window must be opened
 * before reading or seeking, and opening again closes the earlier one first.
 */
#include "resource/ResourceFile.h"

#include "platform/Platform.h"
#include "resource/PackArchive.h"
#include "resource/PathUtil.h"

namespace sce {

std::optional<ResourceLocation> LocateResource(FileSystem& fs, std::string_view path, Platform* platform) {
  SplitPathResult split = SplitPath(path);
  if (split.directory.empty() || IsDirectory(fs, split.directory)) {
    auto size = fs.FileSize(path);
    if (!size) return std::nullopt;
    return ResourceLocation{std::string(path), 0, *size, false};
  }
  CPackArchive pack(fs, platform);
  PackEntry entry;
  if (!pack.Open(split.directory) || pack.Find(split.file, &entry) < 0) return std::nullopt;
  return ResourceLocation{split.directory, entry.offset, entry.size, true};
}

bool FileWindow::Open(FileSystem& fs, std::string_view file, int64_t offset, int64_t size) {
  Close();
  auto reader = std::make_unique<FileReader>();
  if (!reader->Open(fs, file)) return false;
  // Comparing with the remaining length avoids computing offset + size, which could overflow. In a
  // file of 100 bytes, offset 90 with size 20 fails because only 10 remain.
  if (offset < 0 || size < 0 || offset > reader->Size() || size > reader->Size() - offset) return false;
  if (!reader->Seek(offset)) return false;
  reader_ = std::move(reader);
  offset_ = offset;
  size_ = size;
  position_ = 0;
  return true;
}

void FileWindow::Close() {
  reader_.reset();
  offset_ = size_ = position_ = 0;
}

size_t FileWindow::Read(void* buffer, size_t n) {
  if (!IsOpen()) return 0;
  int64_t left = size_ - position_;
  // The position stays within 0 to size, so left is never negative and the cast is sound. With 10
  // bytes left, a request for 64 becomes 10.
  if (static_cast<int64_t>(n) > left) n = static_cast<size_t>(left);
  if (n == 0) return 0;
  size_t got = reader_->Read(buffer, n);
  position_ += static_cast<int64_t>(got);
  return got;
}

bool FileWindow::Seek(int64_t position) {
  // The reader moves before the position is stored, so a refused seek leaves Tell unchanged.
  if (!IsOpen() || position < 0 || position > size_ || !reader_->Seek(offset_ + position)) return false;
  position_ = position;
  return true;
}

CResourceFile::CResourceFile(Platform& platform) : fs_(platform.Files()), platform_(&platform) {}

bool CResourceFile::Open(std::string_view path) {
  Close();
  auto where = LocateResource(fs_, path, platform_);
  if (!where || !window_.Open(fs_, *where)) return false;
  location_ = std::move(*where);
  return true;
}

void CResourceFile::Close() {
  window_.Close();
  location_ = {};
}

bool CResourceFile::ReadAll(std::vector<uint8_t>& out) {
  out.clear();
  if (!IsOpen() || !window_.Seek(0)) return false;
  out.resize(static_cast<size_t>(window_.Size()));
  if (window_.Read(out.data(), out.size()) != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> CResourceFile::Load(FileSystem& fs, std::string_view path, Platform* platform) {
  CResourceFile file(fs);
  // The constructor used here sets no platform, so it must be filled in before Open passes it to
  // LocateResource.
  file.platform_ = platform;
  std::vector<uint8_t> data;
  if (!file.Open(path) || !file.ReadAll(data)) return std::nullopt;
  return data;
}

}  // namespace sce
