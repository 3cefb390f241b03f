#pragma once
// "GPK2" packs: one file standing in for a directory of files.
//
//   0  "GPK2"
//   4  s32 offset of the directory
//   .. member data
//   directory: s32 count, then count entries of 136 bytes:
//      s32 offset of the member, s32 size, 128 bytes zero-terminated bare name
// All little-endian. Members are stored as they are.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace sce {

class Platform;

struct PackEntry {
  int32_t offset = 0;
  int32_t size = 0;
  std::string name;  // Shift-JIS, as stored
};

class CPackArchive {
 public:
  static constexpr size_t kHeaderSize = 8;
  static constexpr size_t kEntrySize = 136;
  static constexpr size_t kNameSize = 128;

  // With a platform, a pack whose count is 0 shows the "file count is 0"
  // message box when opened; without one (tools, tests) it stays silent.
  explicit CPackArchive(FileSystem& fs, Platform* platform = nullptr) : fs_(fs), platform_(platform) {}

  // Reads the directory. False when the file cannot be read, does not begin
  // with "GPK2", or its directory is corrupt (a negative count, the directory
  // or a member outside the file, a name without its terminating zero).
  bool Open(std::string_view path);
  // Index of the first entry named name without regard to letter case, or -1.
  int Find(std::string_view name, PackEntry* entry = nullptr) const;
  // A reader of the pack positioned at the member's first byte (the reader
  // itself does not stop at the member's end), or null.
  std::unique_ptr<FileReader> OpenMember(int index, PackEntry* entry = nullptr) const;
  std::unique_ptr<FileReader> OpenMemberByName(std::string_view name, PackEntry* entry = nullptr) const;
  // The member's bytes, read through a window; false when index is invalid or reading fails.
  bool ReadMember(int index, std::vector<uint8_t>& out) const;
  // Forgets the pack so that another one can be opened.
  void Reset();

  bool IsOpen() const { return open_; }
  const std::string& path() const { return path_; }
  const std::vector<PackEntry>& entries() const { return entries_; }

  // Parses a whole pack held in memory (the same checks as Open, no message box).
  static bool ParseDirectory(std::span<const uint8_t> file, std::vector<PackEntry>& entries);

 private:
  FileSystem& fs_;
  Platform* platform_;
  std::string path_;
  bool open_ = false;
  int32_t directoryOffset_ = 0;
  std::vector<PackEntry> entries_;
};

// Builds a pack from members held in memory. Member names must be bare names
// of 1 to 127 bytes; the data follow the header in the order added and the
// directory comes last.
class CPackWriter {
 public:
  // False (and nothing added, the reason in error) for an empty, too long or
  // non-bare name, a name already added (letter case aside: only the first
  // could be found), or when the pack would pass 2 GiB.
  bool Add(std::string_view name, std::vector<uint8_t> data, std::string* error = nullptr);
  std::vector<uint8_t> Build() const;
  bool Write(FileSystem& fs, std::string_view path) const;
  size_t size() const { return members_.size(); }

 private:
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members_;
  uint64_t dataBytes_ = 0;
};

}  // namespace sce
