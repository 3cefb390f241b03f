// The player's mute and master-volume keys. They act on the mixer's master
// gain only, so the game's own volume settings (and its saves) stay as the
// game set them.
#include <algorithm>

#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kMuteKey = 'M';
constexpr int kMinusKeys[] = {189, 109};  // '-' and the keypad's
constexpr int kPlusKeys[] = {187, 107};   // '=' / '+' and the keypad's
constexpr int kMaxTenths = 10;

bool OneOf(int key, const int (&keys)[2]) { return key == keys[0] || key == keys[1]; }

}  // namespace

bool CEngine::PlayerVolumeKey(int key) {
  SoundState& s = snd;
  if (key == kMuteKey)
    s.muted = !s.muted;
  else if (OneOf(key, kMinusKeys))
    s.masterTenths = std::max(0, s.masterTenths - 1);
  else if (OneOf(key, kPlusKeys))
    s.masterTenths = std::min(kMaxTenths, s.masterTenths + 1);
  else
    return false;
  float gain = s.muted ? 0.0f : float(s.masterTenths) / kMaxTenths;
  if (auto* mixer = Sound().Device().GetDevice()) mixer->SetMasterGain(gain);
  platform.Diag().Note("sound: master volume " + std::to_string(s.masterTenths * 10) + "%" +
                       (s.muted ? ", muted" : ""));
  return true;
}

}  // namespace sce
