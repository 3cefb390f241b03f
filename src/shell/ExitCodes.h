#pragma once
// Exit codes of sce, one per way a start can fail, so that a launcher or a
// script can tell them apart (listed in the README).
namespace sce::exitcode {

inline constexpr int kOk = 0;
inline constexpr int kFailure = 1;         // the window could not be made
inline constexpr int kUsage = 2;           // bad arguments, unwritable output files
inline constexpr int kNotAGame = 3;        // no system.sce and no script folder
inline constexpr int kNoDisplay = 4;       // no display and no --headless
inline constexpr int kAlreadyRunning = 5;  // another copy plays this game directory

}  // namespace sce::exitcode
