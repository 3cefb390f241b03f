// The engine's sound operations: the music, effect and volume commands over
// the sound manager, the game's sound tables, and the per-frame step.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "resource/GameConfig.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// The volume variables in group order, and the switch of each group.
constexpr const char* kVolumeNames[9] = {"$sys_bgmvol", "$sys_voice1", "$sys_voice2", "$sys_voice3", "$sys_voice4",
                                         "$sys_voice5", "$sys_voice6", "$sys_voice7", "$sys_effvol"};
// Runs parallel to kVolumeNames: one index names both the volume and the switch of a group, so the
// two tables must change together. The index is also the channel of the music (0) and the voices
// (1 to 7); index 8 stands for every channel from 8 up.
constexpr const char* kSwitchNames[9] = {"$sys_bgm",  "$sys_vsw1", "$sys_vsw2", "$sys_vsw3", "$sys_vsw4",
                                         "$sys_vsw5", "$sys_vsw6", "$sys_vsw7", "$sys_eff"};
constexpr int kEffectGroup = 8;
constexpr const char* kSaveSound = "$save_sound";

// The match is exact, so "$sys_voice" without a number gives -1 like any other variable.
int VolumeGroup(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < 9; ++i)
    if (std::strcmp(name, kVolumeNames[i]) == 0) return i;
  return -1;
}

// The casts matter: tolower is undefined for negative values, which Shift-JIS bytes can be where
// char is signed.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

// Makes the manager on first use. SoundFrame and SoundStopAll test snd.manager themselves, so they
// never create one.
CDxSoundEx& CEngine::Sound() {
  if (!snd.manager) snd.manager = std::make_unique<CDxSoundEx>(platform);
  return *snd.manager;
}

void CEngine::SoundCreate() {
  Sound().CreateDevice();
  snd.voicing.on = options.selfVoicing;
  if (snd.voicing.on) platform.Diag().Note("self-voicing on");
  if (options.verbose && Sound().Device().GetDevice())
    platform.Diag().Note("sound: mixing at " + std::to_string(Sound().Device().GetDevice()->Rate()) + " Hz");

  // The game's tables. A game without sce.toml plays every voice on channel 7;
  // a file that is there but wrong is an authoring error worth a box.
  GameConfig config;
  if (!platform.Files().Exists("sce.toml")) {
    if (options.verbose) platform.Diag().Note("sound: no sce.toml; voices use channel 7 and system voices are off");
    return;
  }
  bool ok = config.Load(platform.Files(), "sce.toml");
  if (ok) {
    auto keys = config.Strings("voice.keys", 6);
    ok = keys.has_value();
    if (keys) snd.voiceKeys = *keys;
  }
  // The two tables are stored together or not at all. Voice keys read above stay in use even when
  // this part fails.
  if (ok) {
    auto characters = config.Strings("system_voice.characters", 6);
    auto purposes = characters ? config.Strings("system_voice.purposes", 2) : std::nullopt;
    ok = purposes.has_value();
    if (ok) {
      snd.systemVoiceCharacters = *characters;
      snd.systemVoicePurposes = *purposes;
    }
  }
  if (!ok) ShowError("Error", config.Error());
}

void CEngine::SoundFrame() {
  if (snd.manager) snd.manager->Update();
  SelfVoicingFrame();
}

// The speech buffer belongs to snd.voicing and not to the manager, so it is stopped separately.
void CEngine::SoundStopAll() {
  StopSpeech();
  if (snd.manager) snd.manager->StopAll();
}

// Null means there is no fade to run. The timer gets its id and starts before the move, which
// leaves the pointer empty.
void CEngine::StartSoundFade(std::shared_ptr<CTimer> timer) {
  if (!timer) return;
  timer->SetId(gfx.tasks.NextId());
  timer->StartNow();
  gfx.tasks.Add(std::move(timer));
}

// The path is remembered even when the music switch is off, so ChangeSoundVol can start the music
// once its volume is raised.
void CEngine::PlayBgm(const char* path, int fadeMs) {
  if (Skipping()) fadeMs = 0;
  if (path && GetSysInt("$sys_bgm") != 0) {
    StartSoundFade(Sound().PlayFade(0, path, true, true, GetSysInt("$sys_bgmvol"), fadeMs));
    if (!Sound().IsChannelPlaying(0)) NoteIfMissing(Sound().ResolveSoundPath(path));
  }
  SetSaveVar(kSaveSound, 0, path);
}

void CEngine::StopBgm(int fadeMs) {
  if (Skipping()) fadeMs = 0;
  StartSoundFade(Sound().FadeOut(0, fadeMs));
  RemoveSaveVar(kSaveSound, 0);
}

void CEngine::PlaySound(int key, const char* path, int loop, int fadeMs) {
  if (Skipping()) fadeMs = 0;
  if (path && GetSysInt("$sys_eff") != 0) {
    StartSoundFade(Sound().PlayFade(key, path, true, loop != 0, GetSysInt("$sys_effvol"), fadeMs));
    if (!Sound().IsChannelPlaying(key)) NoteIfMissing(Sound().ResolveSoundPath(path));
  }
  // A sound played once is not remembered, so a later volume change does not start it again.
  if (loop != 0) SetSaveVar(kSaveSound, key, path);
}

void CEngine::StopSound(int key, int fadeMs, bool keepRemembered) {
  if (Skipping()) fadeMs = 0;
  StartSoundFade(Sound().FadeOut(key, fadeMs));
  if (!keepRemembered) RemoveSaveVar(kSaveSound, key);
}

// Sets the variable under any name, but only the nine group names go further. Zero switches the
// group off and stops it; any other value switches it on, adjusts what plays and restarts
// remembered loops. For example, "$sys_effvol" set to 50 with key 9 remembered but idle starts
// channel 9 at 50.
void CEngine::ChangeSoundVol(const char* name, int value) {
  if (!name) return;
  int group = VolumeGroup(name);
  SetSysInt(name, value);
  if (group < 0) return;
  CDxSoundEx& sound = Sound();
  // The remembered paths are left alone here, which is what lets a later nonzero value restart
  // them.
  if (value == 0) {
    SetSysInt(kSwitchNames[group], 0);
    if (group < kEffectGroup)
      sound.FadeOut(group, 0);
    else
      sound.StopFrom(kEffectGroup);
    return;
  }
  SetSysInt(kSwitchNames[group], 1);
  if (PageBelow() == page::kTitle && sound.IsChannelPlaying(0)) sound.SetChannelVolume(group, value);

  // Copied first: restarting a sound must not disturb the walk over the variables.
  std::vector<std::pair<int, std::string>> remembered;
  for (const CVarEntry& e : script.scopes[0].Entries()) {
    std::string_view varName = e.Name();
    // The rest of the name is the channel key: "$save_sound12" gives 12, and the bare prefix gives
    // 0, the music.
    if (!StartsWithNoCase(varName, kSaveSound)) continue;
    const char* path = e.Value();
    remembered.emplace_back(std::atoi(std::string(varName.substr(std::strlen(kSaveSound))).c_str()), path ? path : "");
  }
  for (const auto& [key, path] : remembered) {
    // The volume goes to the changed group, not to key: with music remembered and playing,
    // "$sys_voice2" sets channel 2.
    if (sound.IsChannelPlaying(key)) {
      if (group < kEffectGroup)
        sound.SetChannelVolume(group, value);
      else
        sound.SetVolumeFrom(kEffectGroup, value);
    } else if (key == 0 && group == 0) {
      StartSoundFade(sound.PlayFade(0, path, true, true, GetSysInt("$sys_bgmvol"), 0));
    } else if (key >= kEffectGroup && group == kEffectGroup) {
      StartSoundFade(sound.PlayFade(key, path, true, true, GetSysInt("$sys_effvol"), 0));
    }
  }
}

// Plays a looping sample without remembering it. A voice sample takes the channel its file name
// selects, not that of the named group; a name outside the groups plays on channel 9 at the effect
// volume.
void CEngine::TestSound(const char* name, const char* path) {
  if (!name || !path) return;
  int group = VolumeGroup(name);
  if (group == 0) {
    if (GetSysInt("$sys_bgm") != 0) Sound().PlayFade(0, path, true, true, GetSysInt("$sys_bgmvol"), 0);
  } else if (group > 0 && group < kEffectGroup) {
    PlayVoice(path, 1);
  } else {
    int key = group == kEffectGroup ? 8 : 9;
    if (GetSysInt("$sys_eff") != 0) Sound().PlayFade(key, path, true, true, GetSysInt("$sys_effvol"), 0);
  }
}

}  // namespace sce
