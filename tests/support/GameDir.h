/*
 * Gives a test a uniquely named directory under the system's temporary one and makes it current,
 * so relative paths lead there. The current directory belongs to the whole process, so nested
 * objects must end in reverse order.
 */
#pragma once
// A fresh directory that is the current directory while the object lives
// (game paths are relative), removed at the end.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sce::test {

class GameDir {
 public:
  GameDir() : previous_(std::filesystem::current_path()) {
    path_ = std::filesystem::temp_directory_path() / ("sce-snd-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~GameDir() {
    // Leaves the directory before deleting it.
    std::filesystem::current_path(previous_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& data) const {
    auto p = path_ / rel;
    // Lets rel name subdirectories that do not exist yet.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  }
  void Write(const std::string& rel, const std::string& text) const {
    Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace sce::test
