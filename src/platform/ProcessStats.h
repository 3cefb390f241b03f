#pragma once
// What the process itself takes from the system, for the run statistics.
#include <cstddef>

namespace sce {

// Resident memory of this process in bytes (0 when the system does not say).
size_t ResidentBytes();

}  // namespace sce
