/*
 * Builds the clock's text and reads the frame text of animated layers. Both functions work from
 * their arguments alone and keep no state.
 */
#include "graphics/text/ClockText.h"

#include <cstdio>
#include <cstdlib>

#include "platform/TextCodec.h"

namespace sce {

std::string FormatClockText(bool elapsedMode, uint32_t tick, uint32_t tickBase, uint32_t tickOffset,
                            const LocalTime& now, int previousFrame) {
  char buf[96];
  if (elapsedMode) {
    // Unsigned arithmetic carries over a wrap of the tick counter: tick 5 with base 0xFFFFFFFB and
    // offset 0 gives 10.
    uint32_t t = tick + tickOffset - tickBase;
    uint32_t inHour = t % 3600000;
    // For t = 3725000 this is 1 hour with 125000 left over, thus 2 minutes and 5 seconds.
    std::snprintf(buf, sizeof buf, "%03d時間%02d分%02d秒", static_cast<int>(t / 3600000),
                  static_cast<int>(inHour / 60000), static_cast<int>(inHour % 60000 / 1000));
  } else {
    const char* format = previousFrame != 0 ? "%02d年%02d月%02d日 %02d:%02d:%02d" : "%02d年%02d月%02d日 %02d %02d %02d";
    std::snprintf(buf, sizeof buf, format, now.year - 2000, now.month, now.day, now.hour, now.minute, now.second);
  }
  return Utf8ToSjis(buf);
}

FrameText ParseFrameText(std::string_view text) {
  // atoi needs a terminating zero, which a string_view does not promise.
  std::string s(text);
  FrameText f;
  f.count = std::atoi(s.c_str());
  if (f.count < 1) f.count = 1;
  // Every frame is a file to look for; a damaged script cannot ask for millions.
  if (f.count > kMaxFrames) f.count = kMaxFrames;
  if (size_t colon = s.find(':'); colon != std::string::npos) f.milliseconds = std::atoi(s.c_str() + colon + 1);
  if (f.milliseconds < 0) f.milliseconds = 0;
  return f;
}

}  // namespace sce
