#pragma once
// The backlog: the most recent printed messages, oldest first, each with the
// voice file that went with it. The backlog page shows them as rows: every
// entry takes its lines and one empty separator row after them.
#include <deque>
#include <string>
#include <string_view>

namespace sce {

// A printed text without its markup: double-byte characters, plain characters
// and "/n" line breaks stay; size, wait, colour, style and join escapes go with
// their digits; a ruby keeps only its base text; one "/n" at the very end is
// dropped. A slash before any other character stays as printed.
std::string StripBacklogMarkup(std::string_view text);

class BacklogStore {
 public:
  // One more than this many entries are held at most: the oldest goes only
  // when an entry is added to a store already holding more than this.
  static constexpr int kCapacity = 100;

  struct Entry {
    std::string text;   // stripped; lines separated by "/n"
    std::string voice;  // empty: no voice
    int lines = 1;
  };

  // Adds an already stripped text.
  void Add(std::string text, std::string voice);
  void RemoveNewest();
  void Clear();

  // The entry holding a row, the line of it (empty for the separator row),
  // whether the entry has a voice, and the voice when the row is the entry's
  // first line (otherwise empty). False for a row outside the store.
  bool Line(int row, std::string& text, std::string& voice, bool& hasVoice) const;
  // The index of the entry holding a row and the row's offset in it; -1 outside.
  int EntryOfRow(int row, int* offset = nullptr) const;
  // The first row of an entry.
  int FirstRowOf(int entry) const;

  int RowTotal() const { return rowTotal_; }  // lines of all entries
  int Rows() const { return rowTotal_ + Count(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int i) const { return entries_[size_t(i)]; }

 private:
  std::deque<Entry> entries_;
  int rowTotal_ = 0;
};

}  // namespace sce
