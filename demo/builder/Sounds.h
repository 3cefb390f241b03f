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

// Two looping tunes (title and night) and two effects (a chime, a click).
// False (error set) when the encoder fails.
bool BuildSounds(GameOutput& out, std::string& error);

}  // namespace sce::demo
