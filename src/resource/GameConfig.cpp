/*
 * Holds one parsed TOML document and hands out typed values by key path, with a readable message
 * when something is wrong. Load reads the bytes and passes them to Parse, which screens them, then
 * replaces the table. The typed getters look a key up through Node and check its type; a missing
 * key or a wrong type gives an empty optional and leaves the reason in error_. A successful getter
 * doesn't clear error_, so the text only means something right after a failure.
 */
#include "resource/GameConfig.h"

#include <toml++/toml.h>

#include <sstream>

#include "platform/FileSystem.h"

namespace sce {

struct GameConfig::Root {
  toml::table table;
};

// These are defaulted here, after Root is complete, because destroying or replacing root_ needs
// the full type.
GameConfig::GameConfig() = default;
GameConfig::~GameConfig() = default;
GameConfig::GameConfig(GameConfig&&) noexcept = default;
GameConfig& GameConfig::operator=(GameConfig&&) noexcept = default;

namespace {

// TOML allows non-ASCII bytes only inside strings and comments. The parser
// reaches undefined behaviour on some stray ones, so they are refused first,
// with the parser's own kind of message. Returns the 1-based line and column.
bool FindStrayNonAscii(std::string_view t, int& line, int& column) {
  size_t i = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a byte-order mark is allowed
  size_t lineStart = 0;
  line = 1;
  auto newline = [&](size_t at) {
    ++line;
    lineStart = at + 1;
  };
  // Skips a string whose opening quote(s) start at i; escapes only in basic strings.
  auto skipString = [&](char quote) {
    // An empty string "" isn't taken for a triple quote: the third character differs, so i moves
    // one on and the loop closes at the second quote.
    bool triple = t.substr(i, 3) == std::string(3, quote);
    i += triple ? 3 : 1;
    while (i < t.size()) {
      char c = t[i];
      // The escaped character is stepped over unseen, so \" doesn't end the string. An escaped
      // line break must still be counted here, or later line numbers would fall behind.
      if (c == '\\' && quote == '"') {
        if (i + 1 < t.size() && t[i + 1] == '\n') newline(i + 1);
        i += 2;
        continue;
      }
      if (c == '\n') {
        newline(i);
        if (!triple) return;
      }
      if (c == quote && (!triple || t.substr(i, 3) == std::string(3, quote))) {
        i += triple ? 3 : 1;
        return;
      }
      ++i;
    }
  };
  while (i < t.size()) {
    char c = t[i];
    if (c == '#') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '"' || c == '\'') {
      skipString(c);
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // The column counts bytes, not characters: in a = "é" é the stray letter is the ninth
      // character but gives column 10, as the quoted é takes two bytes in UTF-8.
      column = static_cast<int>(i - lineStart) + 1;
      return true;
    } else {
      if (c == '\n') newline(i);
      ++i;
    }
  }
  return false;
}

}  // namespace

bool GameConfig::Parse(std::string_view text, std::string_view sourceName) {
  source_ = std::string(sourceName);
  error_.clear();
  // The old table goes before anything can fail, so after a failed Parse every lookup finds
  // nothing rather than values from the previous document.
  root_.reset();
  int line = 0, column = 0;
  if (FindStrayNonAscii(text, line, column)) {
    error_ = source_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
             ": a character outside ASCII may stand only in a string or a comment";
    return false;
  }
  try {
    auto root = std::make_unique<Root>();
    root->table = toml::parse(text, source_);
    root_ = std::move(root);
    return true;
  } catch (const toml::parse_error& e) {
    std::ostringstream out;
    out << source_ << ":" << e.source().begin.line << ":" << e.source().begin.column << ": " << e.description();
    error_ = out.str();
    return false;
  }
}

namespace {
// The limit is 16 << 20 = 16777216 bytes; the "16 MiB" in Load's message is written out by hand
// and must change with it.
constexpr size_t kMaxConfigBytes = size_t(16) << 20;  // a table of a few kilobytes in practice
}  // namespace

bool GameConfig::Load(FileSystem& fs, std::string_view path) {
  bool tooLarge = false;
  auto bytes = fs.ReadAll(path, kMaxConfigBytes, &tooLarge);
  if (!bytes) {
    // Parse isn't reached on this path, so the old table and source name are replaced here to
    // leave the same state as a failed parse.
    root_.reset();
    source_ = std::string(path);
    error_ = source_ + (tooLarge ? ": larger than 16 MiB" : ": cannot be read");
    return false;
  }
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
}

// Unlike the getters, this leaves error_ alone, so an optional key can be probed without recording
// a failure.
bool GameConfig::Has(std::string_view key) const { return root_ && static_cast<bool>(root_->table.at_path(key)); }

// The pointer goes into root_'s table and dies with the next Parse or Load. It is converted from
// const toml::node*, so callers must cast back to exactly that type.
const void* GameConfig::Node(std::string_view key) {
  const toml::node* node = root_ ? root_->table.at_path(key).node() : nullptr;
  if (!node) error_ = source_ + ": missing key '" + std::string(key) + "'";
  return node;
}

void GameConfig::Fail(std::string_view key, std::string_view expected) {
  error_ = source_ + ": key '" + std::string(key) + "' must be " + std::string(expected);
}

std::optional<std::string> GameConfig::String(std::string_view key) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  if (node->is_string()) return node->as_string()->get();
  Fail(key, "a string");
  return std::nullopt;
}

std::optional<int64_t> GameConfig::Int(std::string_view key) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  // No conversion is made: 2.0 is refused here, while Number takes both 2 and 2.0.
  if (node->is_integer()) return node->as_integer()->get();
  Fail(key, "an integer");
  return std::nullopt;
}

std::optional<double> GameConfig::Number(std::string_view key) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  if (node->is_integer()) return double(node->as_integer()->get());
  if (node->is_floating_point()) return node->as_floating_point()->get();
  Fail(key, "a number");
  return std::nullopt;
}

std::optional<bool> GameConfig::Bool(std::string_view key) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  if (node->is_boolean()) return node->as_boolean()->get();
  Fail(key, "true or false");
  return std::nullopt;
}

namespace {

// ArrayOf(3, "integers") gives "an array of 3 integers"; a count of 0 drops the number.
std::string ArrayOf(size_t count, std::string_view what) {
  return count ? "an array of " + std::to_string(count) + " " + std::string(what) : "an array of " + std::string(what);
}

}  // namespace

std::optional<std::vector<std::string>> GameConfig::Strings(std::string_view key, size_t count) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  const toml::array* array = node->as_array();
  std::vector<std::string> out;
  // A count of 0 accepts any length, so an empty array then yields an empty vector, not a failure.
  if (array && (count == 0 || array->size() == count)) {
    for (const toml::node& e : *array) {
      if (!e.is_string()) {
        out.clear();
        // Clearing array marks the mismatch, so control falls through to the same Fail as a wrong
        // length. With count 2, ["a", 1] passes the size test, stops at 1 and reports "an array of
        // 2 strings".
        array = nullptr;
        break;
      }
      out.push_back(e.as_string()->get());
    }
    if (array) return out;
  }
  Fail(key, ArrayOf(count, "strings"));
  return std::nullopt;
}

std::optional<std::vector<int64_t>> GameConfig::Ints(std::string_view key, size_t count) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  const toml::array* array = node->as_array();
  std::vector<int64_t> out;
  if (array && (count == 0 || array->size() == count)) {
    for (const toml::node& e : *array) {
      // One element of another type refuses the whole array, so [1, 2.0] gives no partial result.
      if (!e.is_integer()) {
        out.clear();
        array = nullptr;
        break;
      }
      out.push_back(e.as_integer()->get());
    }
    if (array) return out;
  }
  Fail(key, ArrayOf(count, "integers"));
  return std::nullopt;
}

std::optional<std::vector<std::string>> GameConfig::Keys(std::string_view key) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  const toml::table* table = node->as_table();
  if (!table) {
    Fail(key, "a table");
    return std::nullopt;
  }
  std::vector<std::string> out;
  // Only the table's direct keys are listed, in toml++'s sorted order rather than the order in the
  // file.
  for (const auto& [name, value] : *table) out.emplace_back(name.str());
  return out;
}

std::optional<size_t> GameConfig::Count(std::string_view key) {
  auto* node = static_cast<const toml::node*>(Node(key));
  if (!node) return std::nullopt;
  // Element types aren't checked. An empty array gives 0, which differs from the empty optional
  // for a missing key.
  if (const toml::array* array = node->as_array()) return array->size();
  Fail(key, "an array");
  return std::nullopt;
}

// Lets a caller reject a value by its own rule in the getters' wording. The reference is to error_
// itself, so the next failure or Parse changes the text; copy it to keep it.
const std::string& GameConfig::Refuse(std::string_view key, std::string_view expected) {
  Fail(key, expected);
  return error_;
}

}  // namespace sce
