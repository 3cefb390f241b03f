#include "sound/SystemVoice.h"

namespace sce {

int SystemVoiceWeekday(int year, int month, int day) {
  // Zeller's congruence: January and February count as months 13 and 14 of the year before.
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  int k = year % 100, j = year / 100;
  return (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
}

std::string SystemVoicePath(const std::vector<std::string>& characters, const std::vector<std::string>& gamePurposes,
                            int n, const LocalTime& date, uint32_t tick) {
  static constexpr const char* kPurposes[12] = {"title",  "start", "qload", "config", "end",   "cg",
                                                "kaisou", "music", "ng",    nullptr,  "omake", nullptr};
  if (n < 0 || n >= 12 || characters.size() != 6 || gamePurposes.size() != 2) return {};
  int w = SystemVoiceWeekday(date.year, date.month, date.day);
  int entry;
  if (w == 0) {
    // Saturday: any of them, from the C library generator seeded with the tick count.
    uint32_t seed = tick * 214013u + 2531011u;
    entry = int((seed >> 16) & 0x7FFF) % 6;
  } else {
    entry = w - 1;
  }
  const std::string purpose = kPurposes[n] ? kPurposes[n] : gamePurposes[n == 9 ? 0 : 1];
  return "./ogg/etc/" + characters[size_t(entry)] + "_" + purpose + ".ogg";
}

}  // namespace sce
