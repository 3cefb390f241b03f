// Voices: the channel a voice file plays on, chosen from its name, and the
// short system voices chosen by the weekday.
#include <cstdio>
#include <string>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"
#include "sound/SystemVoice.h"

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
  if (!sound.Load(channel, path, false)) {
    if (!NoteIfMissing(sound.ResolveSoundPath(path))) NoteAtStatement("voice " + SjisToUtf8(file) + " cannot be played");
    return 0;
  }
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
  std::string path = SystemVoicePath(snd.systemVoiceCharacters, snd.systemVoicePurposes, n, platform.GetLocalTime(),
                                     platform.GetTickCount());
  if (!path.empty()) PlayVoice(path.c_str(), 0);
}

}  // namespace sce
