#include "platform/ProcessStats.h"

#include <unistd.h>

#include <fstream>

namespace sce {

size_t ResidentBytes() {
  // The second field of statm: resident pages.
  std::ifstream in("/proc/self/statm");
  size_t size = 0, resident = 0;
  if (!(in >> size >> resident)) return 0;
  long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? resident * size_t(page) : 0;
}

}  // namespace sce
