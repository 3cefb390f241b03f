/*
 * Gives each test its own directory on disk, with helpers to write and read files by relative
 * path, and deterministic noise to fill them. The directory lives as long as the object, so paths
 * taken from it must not be used afterwards.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sce::test {

class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("sce-res-") + (info ? info->name() : "x") + "-" + std::to_string(std::random_device{}());
    // Names of parameterized tests contain slashes, which would create nested directories.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }
  const std::filesystem::path& path() const { return path_; }

  void Write(const std::string& rel, const std::vector<uint8_t>& data) const {
    auto p = path_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
  }
  void Write(const std::string& rel, const std::string& text) const {
    Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // A file that cannot be opened reads as empty, so comparing with empty data does not prove that
  // it exists.
  std::vector<uint8_t> Read(const std::string& rel) const {
    std::ifstream in(path_ / rel, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

// The standard fixes mt19937's sequence, so a seed gives the same bytes everywhere.
inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

}  // namespace sce::test
