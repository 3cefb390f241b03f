#pragma once
// State the sound subsystem keeps inside the engine.
#include <memory>
#include <string>
#include <vector>

#include "sound/DxSound.h"

namespace sce {

struct SoundState {
  std::unique_ptr<CDxSoundEx> manager;  // created with the first use; the device comes with the window
  // Game data from sce.toml: the character keys of voice channels 1..6
  // ("etc" is channel 7), and the tables of the system voices.
  std::vector<std::string> voiceKeys;
  std::vector<std::string> systemVoiceCharacters;  // six, one per weekday Sunday..Friday
  std::vector<std::string> systemVoicePurposes;    // the two game-specific purpose keys
  // The player's master volume in tenths (M mutes, - and + step it); not game state, never saved.
  int masterTenths = 10;
  bool muted = false;
  // Self-voicing (V, or the player's setting): texts without a voice spoken
  // through the mixer. Not game state, never saved.
  struct SelfVoicing {
    bool on = false;
    std::unique_ptr<audlib2::MixerBuffer> speech;  // what is being spoken
    int messageTask = -1;                          // the wait task of the spoken message: its end stops the speech
    const void* widget = nullptr;                  // the focused widget last spoken, and its id
    int widgetId = -1;
    std::string lastMessage;  // the shown message without a voice (Shift-JIS), for V turning self-voicing on
    int lastMessageTask = -1;
    bool failed = false;  // the synthesizer or voice is missing: said once
  } voicing;
};

}  // namespace sce
