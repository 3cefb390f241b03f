#pragma once
// The texts of the clock animation and the frame text of animated layers.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace sce {

// Elapsed-time mode: "%03d時間%02d分%02d秒" of t = tick + offset - base
// (unsigned milliseconds). Otherwise the local date and time
// "%02d年%02d月%02d日 %02d:%02d:%02d" with the year less 2000, the colons
// written as blanks when the frame shown before the change was frame 0 (so
// they blink with the frames). Shift-JIS.
std::string FormatClockText(bool elapsedMode, uint32_t tick, uint32_t tickBase, uint32_t tickOffset,
                            const LocalTime& now, int previousFrame);

// "count:milliseconds", both parts decimal; a count below 1 counts as 1, one
// above kMaxFrames as kMaxFrames, and a missing duration as 0.
constexpr int kMaxFrames = 999;
struct FrameText {
  int count = 1;
  int milliseconds = 0;
};
FrameText ParseFrameText(std::string_view text);

}  // namespace sce
