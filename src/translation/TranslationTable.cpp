/*
 * Reads and writes the translation table and looks up the text to show at a place. ReadTable
 * checks each line and turns it into a Row, undoing the escapes that WriteTable puts in.
 * Overlay::Add then converts the translated rows to Shift-JIS and stores them by script key,
 * offset and item. Add and Find both pass the path through ScriptKey, so different spellings of
 * one path meet in the same entry.
 */
#include "translation/TranslationTable.h"

#include <charconv>
#include <climits>

#include "platform/TextCodec.h"

namespace sce::translation {

namespace {

// Length of the UTF-8 sequence at text[i], or 0 when it is not one (overlong
// forms, surrogates and code points past U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t i) {
  const auto b = [&](size_t k) { return uint8_t(text[i + k]); };
  const uint8_t c = b(0);
  if (c < 0x80) return 1;
  // The lead byte gives the length: 0xE3 starts three bytes. 0xC0 and 0xC1 could only start
  // overlong forms, and 0x80 to 0xBF are continuation bytes, so these give 0.
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(k) & 0xC0) != 0x80) return 0;
  // The remaining bad forms share their lead byte with good ones, so only the second byte tells
  // them apart.
  if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
  if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
  if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
  if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
  return n;
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool ParseNumber(std::string_view field, int& value) {
  // Ten digits always fit in int64_t, so the conversion cannot overflow and the INT_MAX test
  // decides: 2147483647 passes, 2147483648 does not. Signs and spaces are refused by the digit
  // loop.
  if (field.empty() || field.size() > 10) return false;
  for (char c : field)
    if (c < '0' || c > '9') return false;
  int64_t v = 0;
  std::from_chars(field.data(), field.data() + field.size(), v);
  if (v > INT_MAX) return false;
  value = int(v);
  return true;
}

bool ParseItem(std::string_view field, int& item) {
  if (field == "print") {
    item = kPrintItem;
    return true;
  }
  constexpr std::string_view kChoice = "choice";
  if (field.substr(0, kChoice.size()) != kChoice) return false;
  // "choice0" is refused because 0 is kPrintItem and would be taken for a Print text.
  return ParseNumber(field.substr(kChoice.size()), item) && item >= 1;
}

bool ParseHash(std::string_view field, uint64_t& hash) {
  if (field.size() != 16) return false;
  hash = 0;
  for (char c : field) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    // Each digit adds four bits at the low end, so 16 digits fill the 64 bits exactly.
    hash = hash << 4 | uint64_t(d);
  }
  return true;
}

// The fields are views into the line and last only as long as its bytes. Empty fields are kept, so
// n tabs always give n + 1 fields; the column check in ReadTable relies on this.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (;;) {
    const size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

}  // namespace

uint64_t TextHash(std::string_view sjis) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (char c : sjis) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the upper bits of the hash.
    h ^= uint8_t(c);
    h *= 0x100000001B3ull;
  }
  return h;
}

std::string HashText(uint64_t hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the last digit backwards; the leading zeros stay, giving the 16 digits ParseHash
  // insists on.
  for (int i = 15; i >= 0; --i, hash >>= 4) out[size_t(i)] = kDigits[hash & 15];
  return out;
}

std::string ItemName(int item) { return item == kPrintItem ? "print" : "choice" + std::to_string(item); }

std::string ScriptKey(std::string_view path) {
  std::string key = IsUtf8(path) ? std::string(path) : SjisToUtf8(path);
  // This must follow the conversion: the second byte of a Shift-JIS character can equal '\\' or a
  // capital letter, while UTF-8 uses only bytes from 0x80 up in its longer sequences.
  // ".\Sce\Start.sce" becomes "sce/start.sce".
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  while (key.rfind("./", 0) == 0) key.erase(0, 2);
  return key;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

bool Unescape(std::string_view field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A backslash at the very end has nothing to escape. On failure out holds the part decoded so
    // far.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

std::string WriteTable(const std::vector<Row>& rows) {
  std::string out(kHeader);
  out += '\n';
  for (const Row& r : rows) {
    // The column order here must match the indexes f[0] to f[6] in ReadTable. tableLine is not
    // written, as reading sets it anew.
    out += Escape(r.script) + '\t' + std::to_string(r.offset) + '\t' + std::to_string(r.line) + '\t' +
           ItemName(r.item) + '\t' + HashText(r.hash) + '\t' + Escape(r.original) + '\t' + Escape(r.translation) +
           '\n';
  }
  return out;
}

bool ReadTable(std::string_view bytes, std::string_view fileName, std::vector<Row>& rows, std::string& error) {
  rows.clear();
  int lineNo = 0;
  // Clearing the rows here means a fault far down the table leaves none of the earlier rows
  // behind.
  auto fail = [&](const std::string& what) {
    error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
    rows.clear();
    return false;
  };
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bool headerSeen = false;
  for (size_t from = 0; from < bytes.size();) {
    size_t end = bytes.find('\n', from);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(from, end - from);
    // Without a final line feed this goes one past the size, which still ends the loop.
    from = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!IsUtf8(line)) return fail("not UTF-8");
    // The header is tested before empty lines are skipped, so an empty line above it is an error.
    if (!headerSeen) {
      if (line != kHeader) return fail("not a translation table: the first line must be the header \"" +
                                       Escape(kHeader) + "\"");
      headerSeen = true;
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    // The count must be checked before any field is indexed.
    if (int(f.size()) != kColumns)
      return fail(std::to_string(f.size()) + " columns, " + std::to_string(kColumns) + " expected");
    Row row;
    row.tableLine = lineNo;
    if (!Unescape(f[0], row.script) || !Unescape(f[5], row.original) || !Unescape(f[6], row.translation))
      return fail("a backslash that starts no escape (\\t \\n \\r \\\\)");
    if (row.script.empty()) return fail("no script name");
    if (!ParseNumber(f[1], row.offset)) return fail("the offset \"" + std::string(f[1]) + "\" is not a number");
    if (!ParseNumber(f[2], row.line)) return fail("the line \"" + std::string(f[2]) + "\" is not a number");
    if (!ParseItem(f[3], row.item))
      return fail("the item \"" + std::string(f[3]) + "\" is neither print nor choiceN");
    if (!ParseHash(f[4], row.hash)) return fail("the hash \"" + std::string(f[4]) + "\" is not 16 hex digits");
    rows.push_back(std::move(row));
  }
  if (!headerSeen) return fail("empty: no header line");
  return true;
}

void Overlay::Add(const std::vector<Row>& rows, std::string_view fileName, std::vector<std::string>& notes) {
  active_ = true;
  for (const Row& r : rows) {
    if (r.translation.empty()) continue;
    std::string sjis = Utf8ToSjis(r.translation);
    // Converting back and comparing shows whether Utf8ToSjis lost or replaced a character. Such a
    // row is not stored, so an entry from an earlier table for the same place stays.
    if (SjisToUtf8(sjis) != r.translation) {
      notes.push_back(std::string(fileName) + ":" + std::to_string(r.tableLine) +
                      ": the translation has a character without a Shift-JIS form; the original is shown");
      continue;
    }
    texts_[Key{ScriptKey(r.script), r.offset, r.item}] = Shown{r.hash, std::move(sjis)};
  }
}

const Shown* Overlay::Find(std::string_view scriptPath, int offset, int item) const {
  // The hash is not compared here; it is handed back with the text. The pointer stays valid while
  // more tables are added, since map entries do not move, but a later row for the same place
  // changes what it points to.
  auto it = texts_.find(Key{ScriptKey(scriptPath), offset, item});
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace sce::translation
