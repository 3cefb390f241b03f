/*
 * Pure text and number helpers for stored layer lines: nothing is kept between calls, and the
 * caller stores the edited line itself.
 */
#include "graphics/actions/SaveLine.h"

#include <cmath>

namespace sce {

std::string ReplaceLinePosition(const std::string& line, int x, int y) {
  size_t second = std::string::npos, fourth = std::string::npos;
  int commas = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ',') continue;
    ++commas;
    if (commas == 2) second = i;
    if (commas == 4) {
      fourth = i;
      break;
    }
  }
  if (fourth == std::string::npos) return line;
  return line.substr(0, second + 1) + std::to_string(x) + "," + std::to_string(y) + line.substr(fourth);
}

size_t FindSizeMarker(const std::string& line) {
  for (const char* marker : {"/ws_", "/wm_", "/wl_"}) {
    if (size_t p = line.find(marker); p != std::string::npos) return p;
  }
  return std::string::npos;
}

int ZoomHalfGrowth(int e, int w) {
  // The float is slightly below 0.01, and truncation shows it: e = 120 and w = 100 give 119, not
  // 120, so the result is 9 instead of 10.
  const double factor = static_cast<double>(0.01f);
  int zoomed = static_cast<int>(std::trunc(e * factor * w));
  return (zoomed - w) >> 1;
}

}  // namespace sce
