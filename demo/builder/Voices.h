#pragma once
// The heroines' voices: every voice file a script names in a Print is
// spoken from that message's text, and the system voices of sce.toml.
// Speech comes from espeak-ng when it is installed (run once per file,
// the text handed over as an argument, no shell); without it a babble of
// tones as long as the text stands in, so a voice is still clearly heard.
#include <string>
#include <vector>

#include "GameOutput.h"

namespace sce::demo {

struct VoiceLine {
  std::string path;  // game path, "ogg/voice/aoi_001.ogg"
  std::string text;  // UTF-8, markup removed
};

// The voiced lines of a script source (UTF-8): Print(text, ./ogg/…ogg).
std::vector<VoiceLine> VoiceLinesOf(const std::string& scriptUtf8);

// Speaks each line into its file; the pitch follows the heroine whose key
// the file name starts with. Returns false (error set) when encoding fails;
// usedSynth tells whether espeak-ng spoke.
bool BuildVoices(GameOutput& out, const std::vector<VoiceLine>& lines, bool& usedSynth, std::string& error);

}  // namespace sce::demo
