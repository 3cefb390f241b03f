/*
 * Turns printed text into plain backlog text and keeps it in a queue that is read back by page
 * row. Stripping comes before Add, which counts the lines of the text as given. A row is found by
 * walking the entries from the oldest, each taking its lines plus a separator, and its line is
 * then cut out by scanning for "/n" again. rowTotal_ holds the lines without separators and must
 * change together with the queue.
 */
#include "message/BacklogStore.h"

#include <algorithm>

#include "common/ShiftJis.h"
#include "message/Markup.h"

namespace sce {

namespace {

// Position of the first ':' in [i, end), keeping pairs whole; npos when none.
size_t FindColon(std::string_view t, size_t i, size_t end) {
  while (i < end) {
    if (t[i] == ':') return i;
    i += CharLength(t, i);
  }
  return std::string_view::npos;
}

// Counts the breaks plus one, so an empty text is one line and "A/nB" is two. Line splits by the
// same test, and the two must agree.
int CountLines(std::string_view t) {
  int lines = 1;
  for (size_t i = 0; i < t.size(); i += CharLength(t, i))
    if (t[i] == '/' && i + 1 < t.size() && t[i + 1] == 'n') ++lines;
  return lines;
}

}  // namespace

std::string StripBacklogMarkup(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  size_t lastBreak = std::string::npos;  // where the last "/n" was copied
  size_t i = 0;
  while (i < t.size()) {
    size_t n = CharLength(t, i);
    if (t[i] != '/' || i + 1 >= t.size()) {
      out.append(t.substr(i, n));
      i += n;
      continue;
    }
    char letter = t[i + 1];
    size_t skip = 0;  // characters of the escape after its letter; npos keeps it as text
    switch (letter) {
      case 'n':
        lastBreak = out.size();
        out += "/n";
        i += 2;
        continue;
      case '%':
        skip = markup::kSizeDigits;
        break;
      case 'w':
        skip = markup::kWaitDigits;
        break;
      case 'a':
        skip = markup::kFixedWaitDigits;
        break;
      case 'c':
        skip = markup::kColourDigits;
        break;
      case 'b':
      case 'd':
      case 'j':
        skip = 0;
        break;
      case 'r': {
        size_t open = i + 2;
        size_t close = markup::FindEscape(t, 'r', open);
        size_t end = close == std::string_view::npos ? t.size() : close;
        // The search stops at the closing mark, so a colon in later text is not taken for this
        // ruby's.
        size_t colon = FindColon(t, open, end);
        if (colon == std::string_view::npos) {
          i = open;  // the mark alone goes; what follows is plain text
        } else {
          out.append(t.substr(open, colon - open));
          i = close == std::string_view::npos ? t.size() : close + 2;
        }
        continue;
      }
      default:
        skip = std::string_view::npos;
        break;
    }
    if (skip == std::string_view::npos) {
      // Only the slash is copied and the next character is read afresh, so in "//n" the second
      // slash still begins a line break.
      out += '/';
      i += 1;
      continue;
    }
    // Digits cut off by the end of the text go with it.
    i = std::min(t.size(), i + 2 + skip);
  }
  // Output positions are compared, so a break followed only by dropped escapes goes too: "A/n/b"
  // leaves "A/n" with lastBreak 1, and 1 + 2 is its size.
  if (lastBreak != std::string::npos && lastBreak + 2 == out.size()) out.resize(lastBreak);
  return out;
}

void BacklogStore::Add(std::string text, std::string voice) {
  // With 101 entries held, one leaves before the new one enters, so the count stays at 101.
  if (Count() > kCapacity) {
    rowTotal_ -= entries_.front().lines;
    entries_.pop_front();
  }
  Entry e;
  e.lines = CountLines(text);
  e.text = std::move(text);
  e.voice = std::move(voice);
  rowTotal_ += e.lines;
  entries_.push_back(std::move(e));
}

void BacklogStore::RemoveNewest() {
  if (entries_.empty()) return;
  rowTotal_ -= entries_.back().lines;
  entries_.pop_back();
}

void BacklogStore::Clear() {
  entries_.clear();
  rowTotal_ = 0;
}

// With entries of 2 and 1 lines, row 2 is the first separator and row 3 gives entry 1 with offset
// 0.
int BacklogStore::EntryOfRow(int row, int* offset) const {
  if (row < 0) return -1;
  int first = 0;
  for (int k = 0; k < Count(); ++k) {
    int span = entries_[size_t(k)].lines + 1;
    if (row < first + span) {
      if (offset) *offset = row - first;
      return k;
    }
    first += span;
  }
  return -1;
}

int BacklogStore::FirstRowOf(int entry) const {
  int first = 0;
  for (int k = 0; k < entry && k < Count(); ++k) first += entries_[size_t(k)].lines + 1;
  return first;
}

bool BacklogStore::Line(int row, std::string& text, std::string& voice, bool& hasVoice) const {
  text.clear();
  voice.clear();
  hasVoice = false;
  int offset = 0;
  int k = EntryOfRow(row, &offset);
  if (k < 0) return false;
  const Entry& e = entries_[size_t(k)];
  hasVoice = !e.voice.empty();
  if (offset == 0 && hasVoice) voice = e.voice;
  if (offset >= e.lines) return true;  // the separator row
  std::string_view t = e.text;
  size_t start = 0;
  int line = 0;
  for (size_t i = 0; i < t.size(); i += CharLength(t, i)) {
    if (t[i] == '/' && i + 1 < t.size() && t[i + 1] == 'n') {
      if (line == offset) {
        text.assign(t.substr(start, i - start));
        return true;
      }
      ++line;
      start = i + 2;
      ++i;  // the 'n'; the loop steps over the slash
    }
  }
  // The last line has no break after it, so the loop ends without returning it.
  text.assign(t.substr(start));
  return true;
}

}  // namespace sce
