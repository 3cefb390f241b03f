#pragma once
// The path of a system voice: a short line of one character, the character
// chosen by the weekday of the local date, the line by its purpose.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace sce {

// 0 = Saturday, 1 = Sunday, ... 6 = Friday, for a Gregorian date.
int SystemVoiceWeekday(int year, int month, int day);

// "./ogg/etc/<character>_<purpose>.ogg" for purpose n (0..11), or "" when n
// is out of range or the tables are incomplete. characters: six keys for
// Sunday..Friday; Saturday picks one with the C library generator seeded by tick.
// gamePurposes: the two game-specific purpose keys (entries 9 and 11).
std::string SystemVoicePath(const std::vector<std::string>& characters, const std::vector<std::string>& gamePurposes,
                            int n, const LocalTime& date, uint32_t tick);

}  // namespace sce
