#pragma once
// CReadTable: the Print statements of one script file, by byte offset, each
// with a flag telling whether the player has read it. One ".sf0" file per
// script keeps the table between runs: a 32-bit count, then the entries
// (offset in bits 0-30, read flag in bit 31), little-endian.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sce {

class FileSystem;
class Platform;

class CReadTable {
 public:
  static constexpr uint32_t kReadFlag = 0x80000000u;
  static constexpr uint32_t kOffsetMask = 0x7FFFFFFFu;

  // One entry per "Print" in the raw text (case-sensitive), each search
  // continuing at the next ';'.
  void Build(std::string_view text);
  bool Save(FileSystem& fs, std::string_view scriptPath) const;
  // A flag file beyond kMaxFileBytes is not read (tooLarge set).
  static constexpr size_t kMaxFileBytes = size_t(64) << 20;
  bool Load(FileSystem& fs, std::string_view scriptPath, bool* tooLarge = nullptr);
  // Walks from the entry found last. When the table is empty and a platform
  // is given, the player is told that there is no read-text information.
  bool Find(uint32_t offset, Platform* platform = nullptr);
  void MarkRead();
  bool IsRead() const;
  void Clear();

  // The file image and its reader (false, table untouched, when malformed).
  std::vector<uint8_t> Serialize() const;
  bool Parse(std::span<const uint8_t> file);

  // "a/b.sce" -> "a/b.sf0".
  static std::string FlagPath(std::string_view scriptPath);

  int cursor = 0;
  std::vector<uint32_t> entries;
};

}  // namespace sce
