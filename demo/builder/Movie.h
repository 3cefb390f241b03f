#pragma once
// The sample game's movie, made with FFmpeg's encoders (MPEG-1 video and
// MPEG audio layer II in an MPEG program stream): the closing card that
// plays after the epilogue.
#include <string>

#include "GameOutput.h"

namespace sce {
class FontService;
}

namespace sce::demo {

// "mov/ending.mpg"; false (error set) when an encoder or the muxer fails.
bool BuildMovie(GameOutput& out, FontService* fonts, std::string& error);

}  // namespace sce::demo
