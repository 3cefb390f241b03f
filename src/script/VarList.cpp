/*
 * Keeps a list of named text values as packed strings and converts it to and from bytes. Find is
 * the path by which Set, GetInt, GetString and Remove turn a name into a position, and it builds
 * its index only when a long list is first searched. A change to entries_ has to be matched by a
 * change to that index: additions go through Appended, while removals and replacement of the whole
 * list go through Invalidate. Changing a value needs neither, since names and positions stay the
 * same.
 */
#include "script/VarList.h"

#include <algorithm>
#include <cstring>

#include "script/ScriptText.h"

namespace sce {

namespace {

int32_t KindOf(const char* value) {
  if (!value) return CVarEntry::kNoValue;
  return IsAllDigits(value) ? CVarEntry::kDigits : CVarEntry::kText;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool GetU32(std::span<const uint8_t> in, size_t& pos, uint32_t& v) {
  // The size test comes first: the subtraction is unsigned and would wrap on an input shorter than
  // 4 bytes. On failure pos does not move.
  if (in.size() < 4 || pos > in.size() - 4) return false;
  v = uint32_t(in[pos]) | uint32_t(in[pos + 1]) << 8 | uint32_t(in[pos + 2]) << 16 | uint32_t(in[pos + 3]) << 24;
  pos += 4;
  return true;
}

}  // namespace

int32_t ParseHex(std::string_view text) {
  // Only the first 15 characters are looked at; the value wraps at 32 bits,
  // so eight "f" give -1.
  if (text.size() > 15) text = text.substr(0, 15);
  // Unsigned, so that overflow wraps instead of being undefined. "1F" gives 1 * 16 + 15 = 31, and
  // an empty text gives 0.
  uint32_t v = 0;
  for (char c : text) {
    uint32_t d;
    if (c >= '0' && c <= '9')
      d = uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = uint32_t(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = uint32_t(c - 'A' + 10);
    else
      return 0;
    v = v * 16 + d;
  }
  return int32_t(v);
}

CVarEntry::CVarEntry(std::string_view name, const char* value, int32_t k) {
  data.assign(name.substr(0, name.find('\0')));
  nameLength = uint32_t(data.size());
  data.push_back('\0');
  SetValue(value, k);
}

void CVarEntry::SetValue(const char* value, int32_t k) {
  // Drops the old value and keeps the name with its NUL, which resize supplies if data had none.
  // Name "ab" with value "7" ends as nameLength 2, valueOffset 3, size 5.
  data.resize(nameLength + 1);
  if (value) {
    valueOffset = int32_t(data.size());
    data.append(value);
    data.push_back('\0');
  } else {
    valueOffset = 0;
  }
  kind = k;
  size = int32_t(data.size());
}

int CVarList::Find(std::string_view name) const {
  if (entries_.size() < kIndexFrom) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      ++comparisons_;
      if (EqualsNoCase(entries_[i].Name(), name)) return int(i);
    }
    return -1;
  }
  if (!indexed_) {
    index_.clear();
    index_.reserve(entries_.size());
    // Ascending order matters: of equal names, the first one placed stays.
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(FoldCase(entries_[i].Name()), int(i));
    indexed_ = true;
    comparisons_ += entries_.size();
  }
  ++comparisons_;
  auto it = index_.find(FoldCase(name));
  return it == index_.end() ? -1 : it->second;
}

// Must run after the entry is in entries_, because it reads the last one. Without an index there
// is nothing to do, as the next build covers all entries.
void CVarList::Appended() {
  // emplace keeps an earlier entry of the same name: lookups return the first.
  if (indexed_) index_.emplace(FoldCase(entries_.back().Name()), int(entries_.size() - 1));
}

void CVarList::Invalidate() {
  indexed_ = false;
  index_.clear();
}

void CVarList::Append(CVarEntry entry) {
  entries_.push_back(std::move(entry));
  Appended();
}

void CVarList::Clear() {
  entries_.clear();
  Invalidate();
}

// No check for an existing name: a duplicate goes to the end, where Find does not reach it while
// the earlier entry remains.
void CVarList::Add(std::string_view name, const char* value) {
  // The second byte is read only after a '0', so an empty value is not read past its NUL. "0x1F"
  // is stored as "31".
  if (value && value[0] == '0' && value[1] == 'x') {
    std::string decimal = IntText(ParseHex(value + 2));
    entries_.emplace_back(name, decimal.c_str(), CVarEntry::kDigits);
  } else {
    entries_.emplace_back(name, value, KindOf(value));
  }
  Appended();
}

void CVarList::SetAt(int index, const char* value) {
  if (index < 0 || index >= Count()) return;
  entries_[size_t(index)].SetValue(value, KindOf(value));
}

// The two paths treat "0x10" differently: an existing entry keeps that text, a new one gets "16".
void CVarList::Set(std::string_view name, const char* value) {
  int i = Find(name);
  if (i >= 0)
    SetAt(i, value);
  else
    Add(name, value);
}

int CVarList::GetInt(std::string_view name) const {
  int i = Find(name);
  if (i < 0) return -1;
  return GetIntAt(i);
}

int CVarList::GetIntAt(int index) const {
  const char* v = ValueAt(index);
  return v ? LeadingInt(v) : 0;
}

// Null means either no such entry or one without a value. The pointer leads into the entry's own
// data, so it must not be kept across changes to the list.
const char* CVarList::GetString(std::string_view name) const {
  int i = Find(name);
  return i < 0 ? nullptr : ValueAt(i);
}

const char* CVarList::ValueAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[size_t(index)].Value();
}

const char* CVarList::NameAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[size_t(index)].data.c_str();
}

// Unlike Find, this is case-sensitive. n counts from 0 and drops only on a match, so n = 1 gives
// the second matching entry.
int CVarList::FindContaining(std::string_view text, int n) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Name().find(text) != std::string_view::npos && n-- == 0) return int(i);
  }
  return -1;
}

int CVarList::Remove(std::string_view name) {
  int i = Find(name);
  if (i < 0) return 0;
  RemoveAt(i);
  return 1;
}

void CVarList::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  entries_.erase(entries_.begin() + index);
  Invalidate();
}

void CVarList::RemoveByPrefix(std::string_view prefix, size_t length) {
  // strncmp semantics: a name shorter than length matches only when the prefix
  // ends at the same place. The entries left keep their order.
  std::string_view want = prefix.substr(0, std::min(length, prefix.size()));
  // With prefix "ab", length 2 removes "abc", but length 3 removes only "ab". Length 0 removes
  // every entry.
  RemoveIf([&](const CVarEntry& e) {
    std::string_view name = e.Name();
    return name.substr(0, std::min(length, name.size())) == want;
  });
}

void CVarList::Write(std::vector<uint8_t>& out, int* emptyEntries) const {
  if (emptyEntries) *emptyEntries = 0;
  PutU32(out, uint32_t(entries_.size()));
  for (const CVarEntry& e : entries_) {
    if (e.data.empty() && emptyEntries) ++*emptyEntries;
    PutU32(out, uint32_t(e.data.size()));
    PutU32(out, uint32_t(e.valueOffset));
    PutU32(out, uint32_t(e.kind));
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
}

bool CVarList::Read(std::span<const uint8_t> in, size_t& pos) {
  // Works on a copy, so pos moves only once the whole block has been read.
  size_t p = pos;
  uint32_t count;
  if (!GetU32(in, p, count)) return false;
  // Every entry takes at least 12 bytes, so a count beyond that is a lie and
  // no memory is reserved for it.
  if (count > (in.size() - p) / 12) return false;
  std::vector<CVarEntry> read;
  read.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size, offset, kind;
    if (!GetU32(in, p, size) || !GetU32(in, p, offset) || !GetU32(in, p, kind)) return false;
    // p never exceeds in.size(), so the subtraction cannot wrap. The second limit keeps size
    // within its signed field.
    if (size > in.size() - p || size > INT32_MAX) return false;
    CVarEntry e;
    e.size = int32_t(size);
    e.valueOffset = int32_t(offset);
    e.kind = int32_t(kind);
    e.data.assign(reinterpret_cast<const char*>(in.data() + p), size);
    e.nameLength = uint32_t(std::min(e.data.find('\0'), e.data.size()));
    p += size;
    // The value must end inside the data; otherwise the entry is kept without
    // one rather than pointing outside its bytes.
    if (e.valueOffset < 0 || e.valueOffset >= e.size || e.data.find('\0', size_t(e.valueOffset)) == std::string::npos)
      e.valueOffset = 0;
    read.push_back(std::move(e));
  }
  entries_ = std::move(read);
  Invalidate();
  pos = p;
  return true;
}

}  // namespace sce
