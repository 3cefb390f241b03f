#pragma once
// The sample game's music and sound effects: synthesised, then encoded as
// Ogg Vorbis with libvorbisenc.
#include <string>
#include <vector>

#include "GameOutput.h"

namespace sce::demo {

constexpr int kSampleRate = 44100;

// Interleaved stereo samples in -1..1 to an Ogg Vorbis file (quality 0.3).
// Empty on an encoder failure.
Bytes EncodeVorbis(const std::vector<float>& stereo, int rate = kSampleRate);

// The music room's 24 looping tracks "ogg/bgm/M_01.ogg" .. "M_24.ogg" and the
// sound effects. False (error set) when the encoder fails.
bool BuildSounds(GameOutput& out, std::string& error);
// The names of the eight tunes, in the order of the tracks.
const std::vector<std::string>& MusicTitles();

}  // namespace sce::demo
