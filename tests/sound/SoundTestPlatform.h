#pragma once
// A headless platform with an in-memory audio output, working in a fresh
// directory that becomes the current directory (game paths are relative).
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce::test {

class GameDir {
 public:
  GameDir() : previous_(std::filesystem::current_path()) {
    path_ = std::filesystem::temp_directory_path() / ("sce-snd-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~GameDir() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& data) const {
    auto p = path_ / rel;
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

class SoundTestPlatform : public HeadlessPlatform {
 public:
  explicit SoundTestPlatform(int rate = 44100) : HeadlessPlatform(HeadlessOptions{}), audio_(rate) {
    audio_.SetCapture(true);
  }
  AudioSink* Audio() override { return &audio_; }
  HeadlessAudio& Output() { return audio_; }
  // Moves the virtual clock on and mixes up to the new time.
  void Advance(uint32_t ms) {
    Sleep(ms);
    audio_.AdvanceTo(Elapsed());
  }

 private:
  HeadlessAudio audio_;
};

// Peak absolute level of the left channel of stereo frames [from, to).
inline int Peak(const std::vector<int16_t>& stereo, size_t from, size_t to) {
  int peak = 0;
  for (size_t f = from; f < to && 2 * f < stereo.size(); ++f) peak = std::max(peak, std::abs(int(stereo[2 * f])));
  return peak;
}

}  // namespace sce::test
