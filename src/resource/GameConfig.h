#pragma once
// The game's own tables (voice keys, system-voice keys, gallery slots, ...)
// read from "sce.toml" in the game directory. A general reader: each
// subsystem asks for the keys it needs with a typed getter, and a missing or
// malformed key gives an error text that names the key and what was expected.
// Keys are dotted paths ("voice.keys").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sce {

class FileSystem;

class GameConfig {
 public:
  GameConfig();
  ~GameConfig();
  GameConfig(GameConfig&&) noexcept;
  GameConfig& operator=(GameConfig&&) noexcept;

  // Parses TOML text; false (Error() set, nothing kept) when it is malformed.
  bool Parse(std::string_view text, std::string_view sourceName = "sce.toml");
  // Reads and parses a file; false when it is missing or malformed.
  bool Load(FileSystem& fs, std::string_view path);
  bool Loaded() const { return root_ != nullptr; }

  bool Has(std::string_view key) const;
  // Each getter gives nothing and sets Error() when the key is missing or
  // holds another type. count > 0 also requires that many elements.
  std::optional<std::string> String(std::string_view key);
  std::optional<int64_t> Int(std::string_view key);
  std::optional<double> Number(std::string_view key);  // an integer or a float
  std::optional<bool> Bool(std::string_view key);
  std::optional<std::vector<std::string>> Strings(std::string_view key, size_t count = 0);
  std::optional<std::vector<int64_t>> Ints(std::string_view key, size_t count = 0);

  // The names of a table's keys, in name order; nothing (Error() set)
  // when the key is missing or not a table.
  std::optional<std::vector<std::string>> Keys(std::string_view key);
  // The number of elements of an array; nothing when missing or not an array.
  std::optional<size_t> Count(std::string_view key);
  // Sets Error() to "<file>: key '<key>' must be <expected>" and gives it.
  const std::string& Refuse(std::string_view key, std::string_view expected);

  // The last error, for example "sce.toml: missing key 'voice.keys'".
  const std::string& Error() const { return error_; }

 private:
  struct Root;
  const void* Node(std::string_view key);  // the toml node, or null with the "missing" error set
  void Fail(std::string_view key, std::string_view expected);

  std::unique_ptr<Root> root_;
  std::string source_ = "sce.toml";
  std::string error_;
};

}  // namespace sce
