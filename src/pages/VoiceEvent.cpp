// SetVoiceEvent: a voice settings block that shows one voice channel at a
// time re-targets its toggle, sample button and bar to channel n.
#include <string>

#include "input/Input.h"
#include "input/InputBar.h"
#include "resource/GameConfig.h"
#include "shell/Engine.h"

namespace sce {

namespace {
constexpr int kToggleId = 110, kSampleId = 107, kBarId = 111;
constexpr int kChannels = 7;
}  // namespace

void CEngine::SetVoiceEvent(int channel) {
  if (channel < 1 || channel > kChannels) {
    platform.Diag().Note("SetVoiceEvent: voice channel " + std::to_string(channel) + " is outside 1..7");
    return;
  }
  std::string digit = std::to_string(channel);
  std::string switchVar = "$sys_vsw" + digit, volumeVar = "$sys_voice" + digit;
  if (CInput* toggle = input.list.FindId(kToggleId)) {
    toggle->SetActionText(2, 0, "SetSysParam(" + switchVar + ",0)");
    toggle->SetActionText(0, 0, "SetSysParam(" + switchVar + ",1)");
    toggle->SetState(GetSysInt(switchVar) == 1 ? widget::kNormal : widget::kSelected);
    toggle->changed = 0;
  }
  if (CInput* sample = input.list.FindId(kSampleId)) {
    // The seven sample voices are the game's: "voice.samples" in sce.toml.
    GameConfig config;
    std::string file;
    if (config.Load(platform.Files(), "sce.toml")) {
      if (auto samples = config.Strings("voice.samples", kChannels)) file = (*samples)[size_t(channel - 1)];
    }
    if (file.empty()) platform.Diag().Note("SetVoiceEvent: no sample voice for channel " + digit + " (voice.samples)");
    sample->SetActionText(2, 0, "TestSound(" + volumeVar + "," + file + ")");
    sample->SetActionText(0, 0, "StopSound(" + digit + ",0,1)");
  }
  if (auto* bar = dynamic_cast<CInputBar*>(input.list.FindId(kBarId))) {
    // Moving the thumb from now on sets this channel's volume.
    bar->Bind(volumeVar);
    int v = GetSysInt(volumeVar);
    int target = v <= 0 ? 0 : (v > bar->maximum ? bar->maximum : v);
    if (target != bar->value) bar->MoveBy(bar->ValueToOffset(target));
  }
  SetSysVar("$sys_charsel", digit);
}

}  // namespace sce
