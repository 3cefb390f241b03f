#pragma once
// The translation table: one row per text a script shows (a Print text, or
// one text of a Select), with the place it stands at, a hash of the original
// and the text to show instead.
//
// The file is UTF-8, tab separated, one row per line (LF, or CR LF), with
// the header line
//   script	offset	line	item	hash	original	translation
// script: the script's path in the game folder ("sce/start.sce"); offset: the
// byte offset of the statement in the script; line: its line (for people,
// not checked); item: "print", or "choiceN" for the N-th text of a Select;
// hash: 16 hex digits of the original's hash; original: the text as the
// script gives it (for people, not checked); translation: the text to show,
// empty for none. Inside a field, "\t" is a tab, "\n" a line feed, "\r" a
// carriage return and "\\" a backslash; any other backslash is an error.
// Empty lines are passed over; a UTF-8 byte order mark before the header is
// allowed.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace sce::translation {

inline constexpr std::string_view kHeader = "script\toffset\tline\titem\thash\toriginal\ttranslation";
inline constexpr int kColumns = 7;
// Item 0 is a Print text, item N the N-th text of a Select.
inline constexpr int kPrintItem = 0;

struct Row {
  std::string script;  // UTF-8 as written in the table
  int offset = 0;
  int line = 0;
  int item = kPrintItem;
  uint64_t hash = 0;
  std::string original;     // UTF-8
  std::string translation;  // UTF-8; empty: none
  int tableLine = 0;        // where ReadTable found it
};

// The hash of an original text, over its Shift-JIS bytes (64-bit FNV-1a).
uint64_t TextHash(std::string_view sjis);
std::string HashText(uint64_t hash);  // 16 lower-case hex digits
std::string ItemName(int item);       // "print", "choice3"

// The script's name as the table keys it: UTF-8 (Shift-JIS bytes are
// converted), '/' for '\\', without leading "./", Latin letters in lower case.
std::string ScriptKey(std::string_view path);

// One field with tabs, line ends and backslashes escaped, and back; Unescape
// is false on a backslash that starts no escape.
std::string Escape(std::string_view text);
bool Unescape(std::string_view field, std::string& out);

// The whole file for rows, header first.
std::string WriteTable(const std::vector<Row>& rows);

// Reads a table. False with error "NAME:LINE: what" (the first fault) when the
// header, a row's column count, an escape, a number, an item, a hash or the
// UTF-8 is wrong; nothing of such a table is used.
bool ReadTable(std::string_view bytes, std::string_view fileName, std::vector<Row>& rows, std::string& error);

// The texts to show, by place. A row whose translation has no Shift-JIS form
// is left out with a note; a later row for the same place replaces an earlier one.
struct Shown {
  uint64_t hash = 0;
  std::string sjis;
};
class Overlay {
 public:
  using Key = std::tuple<std::string, int, int>;  // script key, offset, item
  // Adds the translated rows of one table; notes name "NAME:LINE".
  void Add(const std::vector<Row>& rows, std::string_view fileName, std::vector<std::string>& notes);
  const Shown* Find(std::string_view scriptPath, int offset, int item) const;
  size_t Size() const { return texts_.size(); }
  // A table was added (even one without a single translation): texts
  // without one are noted.
  bool Active() const { return active_; }

 private:
  std::map<Key, Shown> texts_;
  bool active_ = false;
};

}  // namespace sce::translation
