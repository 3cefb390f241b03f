/*
 * Reads and builds packs made of a short header, the members' bytes and a directory at the end.
 * Opening a pack decodes the directory into memory and lets the reader go, so later member access
 * opens the file again by its kept path and uses the kept offsets. Opening from disk and parsing
 * from memory share the same range checks. On the writing side, Add enforces the limits that Build
 * relies on when it narrows sizes to 32 bits and copies names into fixed fields.
 */
#include "resource/PackArchive.h"

#include <cstring>

#include "common/ShiftJis.h"
#include "platform/Platform.h"
#include "resource/PathUtil.h"
#include "resource/ResourceFile.h"

namespace sce {

namespace {

constexpr char kMagic[4] = {'G', 'P', 'K', '2'};
// "ファイルカウントが0です" (the file count is 0) in code page 932.
constexpr char kEmptyPackText[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x4a\x83\x45\x83\x93\x83\x67\x82\xaa\x30\x82\xc5\x82\xb7";
// Offsets and sizes are signed 32-bit fields. Add holds the whole pack to this limit, so the casts
// in Build cannot overflow.
constexpr int64_t kMaxPackSize = INT32_MAX;

inline int32_t ReadS32(const uint8_t* p) {
  // Assembling single bytes makes the result independent of host byte order and of the alignment
  // of p. Each byte is widened to unsigned before shifting, so a high p[3] does not overflow a
  // signed int.
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

inline void AppendS32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Checks and decodes `count` entries; every member must lie inside the file.
bool ParseEntries(const uint8_t* data, int32_t count, int64_t fileSize, std::vector<PackEntry>& entries) {
  entries.clear();
  // The count must have passed DirectoryFits already: a negative one would turn into a huge size
  // here, and one too large would read past data.
  entries.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* e = data + static_cast<size_t>(i) * CPackArchive::kEntrySize;
    PackEntry entry;
    entry.offset = ReadS32(e);
    entry.size = ReadS32(e + 4);
    // The sum is made in 64 bits, since offset 2147483647 plus size 1 would overflow 32. An empty
    // member may start exactly at the end of the file.
    if (entry.offset < 0 || entry.size < 0 || int64_t(entry.offset) + entry.size > fileSize) return false;
    const char* name = reinterpret_cast<const char*>(e + 8);
    // The search stops at the end of the 128-byte field, so an unterminated name is refused
    // instead of running on into the next entry.
    const void* zero = std::memchr(name, 0, CPackArchive::kNameSize);
    if (!zero) return false;
    entry.name.assign(name, static_cast<const char*>(zero) - name);
    entries.push_back(std::move(entry));
  }
  return true;
}

// Checks the directory position and count against the file size.
bool DirectoryFits(int32_t offset, int32_t count, int64_t fileSize) {
  // Once this passes, the four count bytes lie inside the file and the subtraction below cannot go
  // negative.
  if (offset < 0 || int64_t(offset) + 4 > fileSize || count < 0) return false;
  // For a file of 148 bytes with its directory at 8, 136 bytes remain after the count: one entry
  // fits, two (272) do not.
  return int64_t(count) * int64_t(CPackArchive::kEntrySize) <= fileSize - offset - 4;
}

}  // namespace

bool CPackArchive::Open(std::string_view path) {
  Reset();
  FileReader reader;
  if (!reader.Open(fs_, path)) return false;
  const int64_t fileSize = reader.Size();
  uint8_t header[kHeaderSize];
  size_t got = reader.Read(header, sizeof header);
  // The length is tested first so that bytes the read did not fill are never compared.
  if (got < 4 || std::memcmp(header, kMagic, 4) != 0) return false;
  if (got < kHeaderSize) return false;
  int32_t directoryOffset = ReadS32(header + 4);
  if (directoryOffset < 0 || int64_t(directoryOffset) + 4 > fileSize || !reader.Seek(directoryOffset)) return false;
  uint8_t countBytes[4];
  if (reader.Read(countBytes, 4) != 4) return false;
  int32_t count = ReadS32(countBytes);
  if (!DirectoryFits(directoryOffset, count, fileSize)) return false;

  // DirectoryFits has bounded the count, so this allocation cannot exceed the file's size. The
  // reader already stands at the first entry after reading the count.
  std::vector<uint8_t> table(static_cast<size_t>(count) * kEntrySize);
  if (reader.Read(table.data(), table.size()) != table.size()) return false;
  // Entries go to a local vector, and the object's fields are set only after the last check, so a
  // failed Open leaves the archive closed and empty.
  std::vector<PackEntry> entries;
  if (!ParseEntries(table.data(), count, fileSize, entries)) return false;

  if (count == 0 && platform_) platform_->MessageBox("Error", kEmptyPackText, MessageBoxKind::Error);
  path_.assign(path);
  directoryOffset_ = directoryOffset;
  entries_ = std::move(entries);
  open_ = true;
  return true;
}

bool CPackArchive::ParseDirectory(std::span<const uint8_t> file, std::vector<PackEntry>& entries) {
  entries.clear();
  const int64_t fileSize = static_cast<int64_t>(file.size());
  if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, 4) != 0) return false;
  int32_t directoryOffset = ReadS32(file.data() + 4);
  if (directoryOffset < 0 || int64_t(directoryOffset) + 4 > fileSize) return false;
  int32_t count = ReadS32(file.data() + directoryOffset);
  if (!DirectoryFits(directoryOffset, count, fileSize)) return false;
  return ParseEntries(file.data() + directoryOffset + 4, count, fileSize, entries);
}

int CPackArchive::Find(std::string_view name, PackEntry* entry) const {
  // The scan is in directory order and the first match wins. The result is the index that
  // OpenMember and ReadMember take; on a miss, entry is left untouched.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (EqualNoCase(entries_[i].name, name)) {
      if (entry) *entry = entries_[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::unique_ptr<FileReader> CPackArchive::OpenMember(int index, PackEntry* entry) const {
  if (!open_ || index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  auto reader = std::make_unique<FileReader>();
  // Each call opens the pack anew, so readers of different members do not disturb one another's
  // position.
  if (!reader->Open(fs_, path_) || !reader->Seek(entries_[index].offset)) return nullptr;
  if (entry) *entry = entries_[index];
  return reader;
}

std::unique_ptr<FileReader> CPackArchive::OpenMemberByName(std::string_view name, PackEntry* entry) const {
  int index = Find(name);
  return index < 0 ? nullptr : OpenMember(index, entry);
}

bool CPackArchive::ReadMember(int index, std::vector<uint8_t>& out) const {
  out.clear();
  if (!open_ || index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
  FileWindow window;
  // The window checks the range against the file's size at this moment, so a pack that has shrunk
  // since Open makes the read fail.
  if (!window.Open(fs_, path_, entries_[index].offset, entries_[index].size)) return false;
  out.resize(static_cast<size_t>(entries_[index].size));
  if (window.Read(out.data(), out.size()) != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

void CPackArchive::Reset() {
  path_.clear();
  open_ = false;
  directoryOffset_ = 0;
  entries_.clear();
  entries_.shrink_to_fit();
}

bool CPackWriter::Add(std::string_view name, std::vector<uint8_t> data, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // At most 127 bytes leaves room for the terminating zero that ParseEntries insists on.
  if (name.empty() || name.size() >= CPackArchive::kNameSize) return fail("name must be 1 to 127 bytes");
  if (name == "." || name == ".." || name.find('\0') != std::string_view::npos ||
      name.find('/') != std::string_view::npos)
    return fail("name must be a bare file name");
  // Stepping by whole characters lets a double-byte character whose second byte is 0x5C pass, such
  // as 83 5C. The slash above can be sought bytewise because Shift-JIS second bytes start at 0x40.
  for (size_t i = 0; i < name.size(); i += CharLength(name, i))
    if (name[i] == '\\') return fail("name must be a bare file name");
  for (const auto& member : members_)
    if (EqualNoCase(member.first, name)) return fail("a member of the same name (letter case aside) exists");
  // This is the exact size of the finished pack: a first member of 100 bytes gives 8 + 100 + 4 +
  // 136 = 248.
  int64_t total = int64_t(CPackArchive::kHeaderSize) + int64_t(dataBytes_) + int64_t(data.size()) + 4 +
                  int64_t(members_.size() + 1) * int64_t(CPackArchive::kEntrySize);
  if (total > kMaxPackSize) return fail("the pack would exceed 2 GiB");
  dataBytes_ += data.size();
  members_.emplace_back(std::string(name), std::move(data));
  return true;
}

std::vector<uint8_t> CPackWriter::Build() const {
  std::vector<uint8_t> out;
  out.reserve(CPackArchive::kHeaderSize + dataBytes_ + 4 + members_.size() * CPackArchive::kEntrySize);
  out.insert(out.end(), kMagic, kMagic + 4);
  // The directory's place is known before any data are written: members of 10 and 20 bytes put it
  // at 38, with the members at 8 and 18.
  AppendS32(out, static_cast<int32_t>(CPackArchive::kHeaderSize + dataBytes_));
  for (const auto& member : members_) out.insert(out.end(), member.second.begin(), member.second.end());
  AppendS32(out, static_cast<int32_t>(members_.size()));
  int64_t offset = CPackArchive::kHeaderSize;
  // The running offset is right only while this loop visits members in the same order as the data
  // loop above.
  for (const auto& [name, data] : members_) {
    AppendS32(out, static_cast<int32_t>(offset));
    AppendS32(out, static_cast<int32_t>(data.size()));
    size_t start = out.size();
    // The field is zero-filled first, so copying the name without a terminator still leaves it
    // terminated.
    out.resize(start + CPackArchive::kNameSize, 0);
    std::memcpy(out.data() + start, name.data(), name.size());
    offset += static_cast<int64_t>(data.size());
  }
  return out;
}

bool CPackWriter::Write(FileSystem& fs, std::string_view path) const { return fs.WriteAll(path, Build()); }

}  // namespace sce
