/*
 * Turns the voiced Print calls of a script into Ogg files. VoiceLinesOf cuts out path and text,
 * and BuildVoices gives each line to espeak-ng through Speak and ReadWav, or to Babble when that
 * fails. Both routes end in interleaved stereo floats for EncodeVorbis. Lines are worked on in
 * parallel, each with its own WAV name and result slot, and stored in order afterwards.
 */
#include "Voices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Heroines.h"
#include "Parallel.h"
#include "Sounds.h"

extern char** environ;

namespace sce::demo {

namespace {

// The message text without its markup: "/n" becomes a pause, the other
// escapes and a ruby's reading go.
std::string Plain(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '/' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'n')
      out += "、";
    else if (c == '%' || c == 'w')
      i += 3;
    else if (c == 'a' || c == 'c')
      i += 6;
    else if (c == 'r') {
      // A ruby reads "/rBASE:READING/r" and only BASE is kept. The search starts at the opening r,
      // so it cannot find the opening mark again. Without a colon before a closing mark, just the
      // opening "/r" is dropped.
      size_t colon = text.find(':', i), end = text.find("/r", i);
      if (colon != std::string::npos && end != std::string::npos && colon < end) {
        out += text.substr(i + 1, colon - i - 1);
        i = end + 1;
      }
    }
  }
  return out;
}

// Runs espeak-ng for one line into wavPath; false when it cannot run.
bool Speak(const std::string& text, int pitch, const std::string& wavPath) {
  std::string p = std::to_string(pitch);
  // The "--" ends the options, so a text starting with a dash is still spoken.
  std::vector<std::string> args = {"espeak-ng", "-v", "ja", "-s", "165", "-p", p, "-w", wavPath, "--", text};
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A program that could not be started may also show up here, as exit code 127.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Mono 16-bit PCM of a WAV file to stereo floats; rate out.
bool ReadWav(const std::string& path, std::vector<float>& stereo, int& rate) {
  std::ifstream in(path, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 | uint32_t(uint8_t(d[at + 2])) << 16 |
           uint32_t(uint8_t(d[at + 3])) << 24;
  };
  if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0) return false;
  // The chunks follow the 12 bytes of RIFF tag, length and form type.
  size_t at = 12;
  int channels = 1;
  rate = 22050;
  while (at + 8 <= d.size()) {
    std::string id = d.substr(at, 4);
    uint32_t size = u32(at + 4);
    if (id == "fmt " && at + 16 <= d.size()) {
      channels = uint8_t(d[at + 10]);
      rate = int(u32(at + 12));
    } else if (id == "data") {
      size_t end = std::min(d.size(), at + 8 + size);
      if (size == 0xFFFFFFFFu || size == 0) end = d.size();  // a stream whose length was not filled in
      // Steps by whole frames but reads just the first channel, which goes to both sides. An
      // incomplete last frame is dropped.
      for (size_t i = at + 8; i + 2 * size_t(channels) <= end; i += 2 * size_t(channels)) {
        float v = float(int16_t(uint16_t(uint8_t(d[i]) | uint8_t(d[i + 1]) << 8))) / 32768.0f;
        stereo.push_back(v);
        stereo.push_back(v);
      }
      // A file without samples counts as a failure, so the caller falls back to Babble.
      return !stereo.empty();
    }
    // Chunks are padded to an even length: a size of 5 takes 8 + 5 + 1 bytes.
    at += 8 + size + (size & 1);
  }
  return false;
}

// Without a synthesiser: one soft vowel-like tone per character, its pitch
// wandering around the heroine's.
std::vector<float> Babble(const std::string& text, int pitch) {
  size_t chars = 0;
  // Skips UTF-8 continuation bytes, so a three-byte kana counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  const int rate = 22050;
  const double syllable = 0.11;
  std::vector<float> out;
  // Seeded by the pitch alone, so each build repeats the same tones.
  uint32_t seed = uint32_t(pitch) * 2654435761u;
  for (size_t k = 0; k < chars; ++k) {
    seed = seed * 1664525u + 1013904223u;
    double hz = 180 + pitch * 2.0 + double(seed >> 24) / 4;
    for (int i = 0; i < int(syllable * rate); ++i) {
      // Half a sine wave, silent at both ends, so neighbouring tones join without a click.
      double t = double(i) / rate, env = std::sin(3.14159265358979 * t / syllable);
      double v = env * (0.6 * std::sin(6.283185307 * hz * t) + 0.3 * std::sin(6.283185307 * 2.5 * hz * t));
      out.push_back(float(v * 0.5));
      out.push_back(float(v * 0.5));
    }
  }
  return out;
}

int PitchOf(const std::string& path) {
  std::string file = std::filesystem::path(path).filename().string();
  // The first heroine whose key starts the file name wins; other files get the middle value 50.
  for (const Heroine& h : Heroines())
    if (file.rfind(h.key, 0) == 0) return int(h.pitch);
  return 50;
}

}  // namespace

std::vector<VoiceLine> VoiceLinesOf(const std::string& script) {
  std::vector<VoiceLine> lines;
  size_t at = 0;
  while ((at = script.find("Print(", at)) != std::string::npos) {
    size_t end = script.find(");", at);
    if (end == std::string::npos) break;
    std::string args = script.substr(at + 6, end - at - 6);
    at = end;
    // The last comma splits off the voice, so the message may contain commas itself. It may not
    // contain ");", which ends the call above.
    size_t comma = args.rfind(',');
    if (comma == std::string::npos) continue;
    std::string voice = args.substr(comma + 1);
    while (!voice.empty() && voice.front() == ' ') voice.erase(voice.begin());
    if (voice.rfind("./ogg/", 0) != 0) continue;
    lines.push_back({voice.substr(2), Plain(args.substr(0, comma))});
  }
  return lines;
}

bool BuildVoices(GameOutput& out, const std::vector<VoiceLine>& lines, bool& usedSynth, std::string& error) {
  // A quick probe first: without the synthesiser every line is a babble.
  char dir[] = "/tmp/demo-build-voiceXXXXXX";
  if (!mkdtemp(dir)) {
    error = "cannot make a temporary directory for the voices";
    return false;
  }
  const std::string probe = std::string(dir) + "/probe.wav";
  std::vector<float> ignored;
  int probeRate = 0;
  usedSynth = Speak("あ", 50, probe) && ReadWav(probe, ignored, probeRate);
  std::vector<Bytes> encoded(lines.size());
  ForEachParallel(lines.size(), [&](size_t i) {
    const VoiceLine& line = lines[i];
    const std::string wav = std::string(dir) + "/" + std::to_string(i) + ".wav";
    std::vector<float> samples;
    int rate = 22050, pitch = PitchOf(line.path);
    // One failed line babbles by itself while usedSynth stays true. Samples and rate are both
    // replaced, since ReadWav may have changed them before failing.
    if (!(usedSynth && Speak(line.text, pitch, wav) && ReadWav(wav, samples, rate))) {
      samples = Babble(line.text, pitch);
      rate = 22050;
    }
    std::remove(wav.c_str());
    encoded[i] = EncodeVorbis(samples, rate);
  });
  bool ok = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    Bytes ogg = std::move(encoded[i]);
    // Keeps the first failure as the error and goes on through the remaining lines.
    if (ogg.empty() && ok) {
      error = "the Vorbis encoder failed on " + lines[i].path;
      ok = false;
    }
    out.Put(lines[i].path, std::move(ogg));
  }
  std::remove(probe.c_str());
  // rmdir removes only an empty directory, so the WAV files have to go first.
  rmdir(dir);
  return ok;
}

}  // namespace sce::demo
