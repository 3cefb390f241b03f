#pragma once
// Tests on the fixture game with a message window (MessageGameFiles.h): the
// headless binary run with an input script, its screenshots, dumps and log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "message/MessageGameFiles.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce::test {

class MessageGame : public ::testing::Test {
 protected:
  // Extra system-script lines (UTF-8) are added after the window's settings.
  void WriteGame(const std::string& mainUtf8, const std::string& systemExtra = "") {
    ASSERT_TRUE(WriteMessageGame(Game(), mainUtf8, systemExtra));
  }
  // A quiet tone, 16-bit mono at 22050 Hz.
  void WriteVoice(const std::string& rel, int ms) {
    const uint32_t frames = uint32_t(22050LL * ms / 1000), bytes = frames * 2;
    std::string w = "RIFF";
    auto put = [&w](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) w += char(v >> (8 * i) & 0xFF);
    };
    put(36 + bytes, 4);
    w += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    w += "data";
    put(bytes, 4);
    for (uint32_t f = 0; f < frames; ++f) put(uint32_t(int16_t((f / 25 % 2) ? 2000 : -2000)) & 0xFFFF, 2);
    WriteText(Game() + "/" + rel, w);
  }

  // Runs the game headless with the input script; the variable dump at the
  // end. With audio, the mix goes to tag.wav.
  void Run(const std::string& input, int untilMs, const std::string& tag = "run", bool audio = false,
           const std::vector<std::string>& extraArgs = {}) {
    WriteText(dir_ / (tag + ".input"), input);
    std::vector<std::string> args = {SceBinary(),   "--headless",
                                     "--game",      Game(),
                                     "--input",     dir_ / (tag + ".input"),
                                     "--until",     std::to_string(untilMs),
                                     "--dump-vars", dir_ / (tag + ".vars"),
                                     "--log",       dir_ / (tag + ".log")};
    if (audio) args.insert(args.end(), {"--audio-out", dir_ / (tag + ".wav")});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    auto r = RunProgram(args);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    vars_ = ReadText(dir_ / (tag + ".vars"));
    log_ = ReadText(dir_ / (tag + ".log"));
    shots_.Clear();
  }
  std::string Game() const { return dir_ / "game"; }
  std::string Shot(int ms, const std::string& name) const {
    return "at " + std::to_string(ms) + " screenshot " + (dir_ / name) + ".png\n";
  }
  std::string Dump(int ms, const std::string& name) const {
    return "at " + std::to_string(ms) + " dumpvars " + (dir_ / name) + "\n";
  }
  // "name=value" of a dump, or "<none>".
  static std::string Value(const std::string& dump, const std::string& name) {
    size_t at = dump.find("\n" + name + "=");
    if (at == std::string::npos) return "<none>";
    at += name.size() + 2;
    return dump.substr(at, dump.find('\n', at) - at);
  }
  std::string DumpFile(const std::string& name) const { return "\n" + ReadText(dir_ / name); }
  const std::vector<uint32_t>& Pixels(const std::string& shot) { return shots_.Pixels(shot); }
  uint32_t Pixel(const std::string& shot, int x, int y) { return shots_.Pixel(shot, x, y); }
  // Pixels of the rectangle that are not the frame's colour: the text drawn there.
  int TextPixels(const std::string& shot, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Pixel(shot, x, y) != kFrameShown;
    return n;
  }
  // The rows of the rectangle that hold text pixels: first and last, -1 without.
  struct Rows {
    int first = -1, last = -1;
  };
  Rows TextRows(const std::string& shot, int left, int top, int right, int bottom) {
    Rows r;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Pixel(shot, x, y) != kFrameShown) {
          if (r.first < 0) r.first = y;
          r.last = y;
          break;
        }
    return r;
  }
  // Whether the mix written by Run has sound between the two times (16-bit
  // stereo at 44100 Hz after a 44-byte header).
  bool Audible(const std::string& tag, int fromMs, int toMs) const {
    const std::string wav = ReadText(dir_ / (tag + ".wav"));
    for (size_t f = size_t(fromMs) * 441 / 10; f < size_t(toMs) * 441 / 10; ++f) {
      const size_t at = 44 + f * 4;
      if (at + 2 > wav.size()) return false;
      if (int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8) != 0) return true;
    }
    return false;
  }
  int LogLines(const std::string& fragment) const {
    int n = 0;
    for (size_t at = 0; (at = log_.find(fragment, at)) != std::string::npos; at += fragment.size()) ++n;
    return n;
  }

  TempDir dir_{"message"};
  std::string vars_, log_;
  ::sce::test::Screenshots shots_{dir_.path().string()};
};

}  // namespace sce::test
