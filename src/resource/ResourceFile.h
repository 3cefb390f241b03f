#pragma once
// Opening a data file that is either loose or a member of a pack standing in
// for its directory.
//
// Lookup rule: split the path at its last separator into D and F. When D is
// empty or an existing directory, the path is a loose file. Otherwise D is a
// pack file and F a member of it. Neither case falls back to the other.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace sce {

class Platform;

// Where the bytes of a data file lie: a byte window of a host file.
struct ResourceLocation {
  std::string file;    // the loose file itself, or the pack file (as given, not resolved)
  int64_t offset = 0;  // first byte of the data inside file
  int64_t size = 0;    // bytes of the data
  bool packMember = false;
};

// Applies the lookup rule and checks that the loose file or the member
// exists; nothing when it does not. With a platform, an empty pack shows its
// message box as CPackArchive does.
std::optional<ResourceLocation> LocateResource(FileSystem& fs, std::string_view path, Platform* platform = nullptr);

// Reads only inside a byte window [offset, offset + size) of a file. Safe to
// use on a worker thread (it owns its handle).
class FileWindow {
 public:
  FileWindow() = default;

  // False when the file cannot be opened or the window does not lie inside it.
  bool Open(FileSystem& fs, std::string_view file, int64_t offset, int64_t size);
  bool Open(FileSystem& fs, const ResourceLocation& where) { return Open(fs, where.file, where.offset, where.size); }
  bool IsOpen() const { return reader_ && reader_->IsOpen(); }
  void Close();

  // Bytes read, fewer at the end of the window, 0 on error.
  size_t Read(void* buffer, size_t n);
  // Position relative to the start of the window, 0..size.
  bool Seek(int64_t position);
  int64_t Tell() const { return position_; }
  int64_t Size() const { return size_; }

 private:
  std::unique_ptr<FileReader> reader_;
  int64_t offset_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

// An opened data file, loose or a pack member; reading never leaves it.
class CResourceFile {
 public:
  explicit CResourceFile(FileSystem& fs) : fs_(fs), platform_(nullptr) {}
  explicit CResourceFile(Platform& platform);

  // Opens by the lookup rule; false (and closed) when the file or member is missing.
  bool Open(std::string_view path);
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }

  uint32_t size() const { return static_cast<uint32_t>(window_.Size()); }
  const ResourceLocation& location() const { return location_; }

  size_t Read(void* buffer, size_t n) { return window_.Read(buffer, n); }
  bool Seek(int64_t position) { return window_.Seek(position); }
  int64_t Tell() const { return window_.Tell(); }
  // The whole file or member, from its first byte.
  bool ReadAll(std::vector<uint8_t>& out);

  // Reads a whole data file by the lookup rule in one go.
  static std::optional<std::vector<uint8_t>> Load(FileSystem& fs, std::string_view path, Platform* platform = nullptr);

 private:
  FileSystem& fs_;
  Platform* platform_;
  FileWindow window_;
  ResourceLocation location_;
};

}  // namespace sce
