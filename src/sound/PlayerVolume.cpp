// The player's mute and master-volume keys (M, '-' and '+' unless rebound).
// They act on the mixer's master gain only, so the game's own volume settings
// (and its saves) stay as the game set them.
#include <algorithm>

#include "shell/Engine.h"

namespace sce {

namespace {
constexpr int kMaxTenths = 10;
}

void CEngine::PlayerVolume(PlayerAction action) {
  SoundState& s = snd;
  if (action == PlayerAction::kMute)
    s.muted = !s.muted;
  else if (action == PlayerAction::kVolumeDown)
    s.masterTenths = std::max(0, s.masterTenths - 1);
  else if (action == PlayerAction::kVolumeUp)
    s.masterTenths = std::min(kMaxTenths, s.masterTenths + 1);
  else
    return;
  float gain = s.muted ? 0.0f : float(s.masterTenths) / kMaxTenths;
  if (auto* mixer = Sound().Device().GetDevice()) mixer->SetMasterGain(gain);
  platform.Diag().Note("sound: master volume " + std::to_string(s.masterTenths * 10) + "%" +
                       (s.muted ? ", muted" : ""));
}

}  // namespace sce
