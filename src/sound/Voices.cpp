// Voices: the channel a voice file plays on, chosen from its name, and the
// short system voices chosen by the weekday.
#include <cstdio>
#include <string>

#include "common/ShiftJis.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kVoiceChannels = 7;  // 1..6 one per voiced character, 7 for every other voice

// Latin capitals to small letters, leaving double-byte characters whole.
void LowerSjis(std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsDoubleByteLead(c) && i + 1 < s.size()) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      s[i] = char(c - 'A' + 'a');
    }
  }
}

// 0 = Saturday, 1 = Sunday, ... 6 = Friday (Zeller's congruence).
int Weekday(int year, int month, int day) {
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  int k = year % 100, j = year / 100;
  return (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
}

}  // namespace

int CEngine::PlayVoice(const char* file, int loop, int* outLength) {
  if (!file || !*file || GetSysInt("$sys_voice") == 0) return 0;
  std::string path = file;
  LowerSjis(path);
  int channel = kVoiceChannels;
  for (size_t k = 0; k < snd.voiceKeys.size() && k + 1 < size_t(kVoiceChannels); ++k) {
    if (!snd.voiceKeys[k].empty() && path.find(snd.voiceKeys[k]) != std::string::npos) {
      channel = int(k) + 1;
      break;
    }
  }
  char name[32];
  std::snprintf(name, sizeof name, "$sys_vsw%d", channel);
  if (GetSysInt(name) == 0) return 0;
  CDxSoundEx& sound = Sound();
  if (!sound.Load(channel, path, false)) return 0;
  std::snprintf(name, sizeof name, "$sys_voice%d", channel);
  sound.PlayLoaded(channel, loop != 0, GetSysInt(name));
  if (outLength) *outLength = sound.GetChannelLength(channel) + 500;
  return 1;
}

void CEngine::StopVoices() {
  CDxSoundEx& sound = Sound();
  for (int key = 1; key <= kVoiceChannels; ++key)
    if (sound.IsChannelPlaying(key)) sound.FadeOut(key, 0);
}

void CEngine::PlaySystemVoice(int n) {
  static constexpr const char* kPurposes[12] = {"title", "start", "qload", "config", "end",   "cg",
                                                "kaisou", "music", "ng",   nullptr,  "omake", nullptr};
  if (n < 0 || n >= 12 || snd.systemVoiceCharacters.size() != 6 || snd.systemVoicePurposes.size() != 2) return;
  LocalTime now = platform.GetLocalTime();
  int w = Weekday(now.year, now.month, now.day);
  int entry;
  if (w == 0) {
    // Saturday: any of them, from the C library generator seeded with the tick count.
    uint32_t seed = platform.GetTickCount() * 214013u + 2531011u;
    entry = int((seed >> 16) & 0x7FFF) % 6;
  } else {
    entry = w - 1;
  }
  const char* purpose = kPurposes[n] ? kPurposes[n] : snd.systemVoicePurposes[n == 9 ? 0 : 1].c_str();
  std::string path = "./ogg/etc/" + snd.systemVoiceCharacters[size_t(entry)] + "_" + purpose + ".ogg";
  PlayVoice(path.c_str(), 0);
}

}  // namespace sce
