/*
 * Keeps the sorted offsets of a script's Print statements together with their read flags, in
 * memory and as a small file beside the script. Build fills the table from the text and Load from
 * the file. Find then moves the shared cursor to a statement, and MarkRead and IsRead act on
 * whatever entry the cursor is at, so they mean something only after a Find that succeeded.
 */
#include "script/ReadTable.h"

#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "script/ScriptText.h"

namespace sce {

void CReadTable::Build(std::string_view text) {
  Clear();
  size_t from = 0;
  for (int at; (at = FindText(text, "Print", from)) >= 0;) {
    entries.push_back(uint32_t(at) & kOffsetMask);
    int semicolon = FindText(text, ";", size_t(at));
    if (semicolon < 0) break;
    from = size_t(semicolon);
  }
}

std::string CReadTable::FlagPath(std::string_view scriptPath) {
  size_t slash = scriptPath.find_last_of("/\\");
  size_t dot = scriptPath.rfind('.');
  // A dot before the last slash belongs to a folder: "data.v1/start" becomes "data.v1/start.sf0".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string(scriptPath) + ".sf0";
  return std::string(scriptPath.substr(0, dot)) + ".sf0";
}

std::vector<uint8_t> CReadTable::Serialize() const {
  std::vector<uint8_t> out;
  out.reserve(4 + 4 * entries.size());
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  put(uint32_t(entries.size()));
  for (uint32_t e : entries) put(e);
  return out;
}

bool CReadTable::Parse(std::span<const uint8_t> file) {
  auto get = [&](size_t at) {
    return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
           uint32_t(file[at + 3]) << 24;
  };
  if (file.size() < 4) return false;
  int32_t count = int32_t(get(0));
  // A count the file cannot hold is damage, not a table.
  if (count < 0 || uint64_t(count) > (file.size() - 4) / 4) return false;
  std::vector<uint32_t> read(static_cast<size_t>(count));
  for (size_t i = 0; i < read.size(); ++i) read[i] = get(4 + 4 * i);
  entries = std::move(read);
  cursor = 0;
  return true;
}

bool CReadTable::Save(FileSystem& fs, std::string_view scriptPath) const {
  if (entries.empty()) return false;
  std::vector<uint8_t> image = Serialize();
  return fs.WriteAll(FlagPath(scriptPath), image);
}

bool CReadTable::Load(FileSystem& fs, std::string_view scriptPath, bool* tooLarge) {
  auto file = fs.ReadAll(FlagPath(scriptPath), kMaxFileBytes, tooLarge);
  // The table is emptied on failure, so that the flags of the script loaded before are not taken
  // for this one's.
  if (!file || !Parse(*file)) {
    Clear();
    return false;
  }
  return true;
}

bool CReadTable::Find(uint32_t offset, Platform* platform) {
  if (entries.empty()) {
    if (platform) platform->MessageBox("", Utf8ToSjis("既読情報がありません"), MessageBoxKind::Information);
    return false;
  }
  const int n = int(entries.size());
  int at = cursor < 0 ? 0 : (cursor >= n ? n - 1 : cursor);
  int direction = 0;
  while (at >= 0 && at < n) {
    uint32_t here = entries[size_t(at)] & kOffsetMask;
    if (here == offset) {
      cursor = at;
      return true;
    }
    int step = here < offset ? 1 : -1;
    // Relies on ascending offsets. With entries 10, 50, 90 and the cursor on 10, a search for 60
    // steps to 50 and 90, would have to turn back, and gives up with the cursor left on 90.
    if (direction != 0 && step != direction) break;  // the offset lies between two entries
    direction = step;
    at += step;
  }
  cursor = at < 0 ? 0 : (at >= n ? n - 1 : at);
  return false;
}

void CReadTable::MarkRead() {
  if (cursor >= 0 && size_t(cursor) < entries.size()) entries[size_t(cursor)] |= kReadFlag;
}

bool CReadTable::IsRead() const {
  return cursor >= 0 && size_t(cursor) < entries.size() && (entries[size_t(cursor)] & kReadFlag) != 0;
}

void CReadTable::Clear() {
  entries.clear();
  cursor = 0;
}

}  // namespace sce
