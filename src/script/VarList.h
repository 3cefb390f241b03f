#pragma once
// CVarList: an ordered list of named text values. Names compare without regard
// to case and a lookup returns the first match; integers are kept as their
// decimal text. The same entry layout is what the data files store.
// Short lists are searched in order. A long one (a game's globals, the program
// index with tens of thousands of functions) keeps an index from the folded
// name to its first entry, so that building it is not quadratic; the index is
// only a faster way to the same answer.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sce {

struct CVarEntry {
  static constexpr int32_t kNoValue = -1, kDigits = 0, kText = 1;

  int32_t size = 0;         // bytes in data
  int32_t valueOffset = 0;  // name length + 1, or 0 without a value
  int32_t kind = kNoValue;
  std::string data;         // name, NUL, value, NUL (only the name and NUL without a value)
  uint32_t nameLength = 0;  // bytes of data before its first NUL (not stored on disk)

  CVarEntry() = default;
  CVarEntry(std::string_view name, const char* value, int32_t kind);

  // The name up to its NUL.
  std::string_view Name() const { return std::string_view(data.data(), nameLength); }
  bool HasValue() const { return valueOffset > 0 && valueOffset < size; }
  // The value up to its NUL, or null without a value.
  const char* Value() const { return HasValue() ? data.c_str() + valueOffset : nullptr; }
  void SetValue(const char* value, int32_t kind);
};

class CVarList {
 public:
  int Find(std::string_view name) const;
  int Find(const char* name) const { return name ? Find(std::string_view(name)) : -1; }
  // A value beginning with "0x" is read as hexadecimal and kept as decimal text.
  void Add(std::string_view name, const char* value);
  // The value is kept as written; kind by the digit test.
  void SetAt(int index, const char* value);
  int GetInt(std::string_view name) const;  // -1 no entry, 0 no value
  int GetIntAt(int index) const;
  const char* GetString(std::string_view name) const;
  const char* ValueAt(int index) const;
  const char* NameAt(int index) const;
  int FindContaining(std::string_view text, int n) const;
  int Remove(std::string_view name);
  void RemoveAt(int index);
  void RemoveByPrefix(std::string_view prefix, size_t length);
  // Removes every entry the predicate holds for, in one pass (the others keep
  // their order); the number removed.
  template <class Predicate>
  int RemoveIf(Predicate predicate) {
    const size_t removed = std::erase_if(entries_, predicate);
    if (removed) Invalidate();
    return int(removed);
  }
  void Clear();

  // Set: SetAt on the first entry of that name, or Add.
  void Set(std::string_view name, const char* value);

  int Count() const { return int(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  const CVarEntry& At(int index) const { return entries_[size_t(index)]; }
  const std::vector<CVarEntry>& Entries() const { return entries_; }
  void Append(CVarEntry entry);

  // Names compared by the lookups of this list so far (a measure of their
  // cost that does not depend on the machine).
  uint64_t Comparisons() const { return comparisons_; }
  // Lists from this many entries on keep the index.
  static constexpr size_t kIndexFrom = 32;

  // The list block of the data files: u32 count, then per entry u32 size,
  // valueOffset, kind and the data bytes, all little-endian.
  // Entries without data are written as they stand (emptyEntries counts them
  // so the caller can tell the player).
  void Write(std::vector<uint8_t>& out, int* emptyEntries = nullptr) const;
  // Reads one block from in at pos, advancing pos. A block that claims more
  // than the input holds is rejected whole: false, the list unchanged.
  bool Read(std::span<const uint8_t> in, size_t& pos);

 private:
  void Appended();
  void Invalidate();

  std::vector<CVarEntry> entries_;
  // Folded name -> index of its first entry; built on the first lookup of a
  // long list, kept up by appends, dropped by removals (which move indices).
  mutable std::unordered_map<std::string, int> index_;
  mutable bool indexed_ = false;
  mutable uint64_t comparisons_ = 0;
};

// Hexadecimal digits without "0x"; any other character makes the result 0.
int32_t ParseHex(std::string_view text);

}  // namespace sce
