#pragma once
// Files of Windows game data. Paths may use '\' or '/', and are matched
// case-insensitively one component at a time when the exact path does not
// exist (directory listings are cached for the run). Relative paths are taken
// from the current directory, which is the game directory.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HostFiles.h"

namespace sce {

class FileSystem {
 public:
  FileSystem();
  explicit FileSystem(std::unique_ptr<HostFiles> host);
  ~FileSystem();
  // Puts other host operations underneath (tests: failing writes). Cached
  // listings are forgotten.
  void SetHost(std::unique_ptr<HostFiles> host);
  HostFiles& Host() { return *host_; }

  // The host path of an existing file or directory, or nothing.
  std::optional<std::string> Resolve(std::string_view path);
  // The host path to write: directories resolved case-insensitively, an
  // existing file's own spelling kept, otherwise the name as given.
  std::string ResolveForWrite(std::string_view path);

  bool Exists(std::string_view path);  // a file or a directory
  bool IsFile(std::string_view path);
  bool IsDirectory(std::string_view path);
  std::optional<int64_t> FileSize(std::string_view path);

  // The whole file, or nothing when it is missing, unreadable or larger than
  // maxBytes: each reader gives the bound that fits its format, so that a
  // huge file is refused (tooLarge set) before anything is allocated.
  static constexpr size_t kMaxWholeFile = size_t(1) << 30;
  std::optional<std::vector<uint8_t>> ReadAll(std::string_view path, size_t maxBytes = kMaxWholeFile,
                                              bool* tooLarge = nullptr);
  // Writes the whole file safely: a temporary file beside it
  // ("<file>.tmp<process id>"), flushed, then renamed over the old one, so a
  // failure or a crash never leaves a half-written file; on failure the old
  // file is untouched and the temporary file removed. Every data file the
  // engine writes goes through here.
  bool WriteAll(std::string_view path, const void* data, size_t size);
  bool WriteAll(std::string_view path, const std::vector<uint8_t>& data) {
    return WriteAll(path, data.data(), data.size());
  }
  bool Remove(std::string_view path);
  // Removes the temporary files WriteAll leaves when its process is killed
  // mid-write ("<name>.tmp<pid>") from dir, for processes that no longer
  // exist. The count removed.
  int RemoveLeftoverTemporaries(std::string_view dir);
  bool CreateDirectories(std::string_view path);
  // Names (not paths) of the entries of a directory, sorted; empty when missing.
  std::vector<std::string> List(std::string_view dir);
  // True when files can be created in the existing directory.
  bool CanWriteIn(std::string_view dir);

  // For a game directory that cannot be written (a system-wide install):
  // relative paths are written under hostDir instead, keeping their folders,
  // and read from there first, then from the game directory.
  void SetWriteOverlay(const std::string& hostDir);
  const std::string& WriteOverlay() const { return overlay_; }
  // The last component of the current directory's absolute path.
  std::string CurrentDirectoryName();
  // $XDG_DATA_HOME, or ~/.local/share; empty when neither can be told.
  static std::string UserDataHome();

  // Forget cached listings (after another program changed the directory).
  void Invalidate();

  // Makes dir the current directory, against which relative game paths are taken.
  bool ChangeDirectory(const std::string& dir);

  // '\' to '/', duplicate separators and "./" components removed.
  static std::string Normalize(std::string_view path);

 private:
  const std::vector<std::string>& Listing(const std::string& hostDir);
  std::optional<std::string> ResolveHere(std::string_view path);
  std::string ResolveForWriteHere(std::string_view path);
  std::string Overlaid(const std::string& normalized) const;
  void Forget(const std::string& hostPath);

  bool HostStatOf(const std::string& hostPath, HostStat& st) { return host_->Stat(hostPath, st); }

  std::unique_ptr<HostFiles> host_;
  std::string overlay_;
  std::mutex mutex_;  // playback workers open files too
  std::map<std::string, std::vector<std::string>> listings_;
};

// Sequential and random reading of one file.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader() { Close(); }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  FileReader(FileReader&& o) noexcept : f_(o.f_), size_(o.size_) { o.f_ = nullptr; }

  bool Open(FileSystem& fs, std::string_view path);
  bool IsOpen() const { return f_ != nullptr; }
  void Close();
  // Bytes read (fewer at the end of the file, 0 on error).
  size_t Read(void* buffer, size_t n);
  bool Seek(int64_t offset);
  int64_t Tell() const;
  int64_t Size() const { return size_; }

 private:
  FILE* f_ = nullptr;
  int64_t size_ = 0;
};

}  // namespace sce
