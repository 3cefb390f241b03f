#pragma once
// The memory the surfaces hold, and the budget for pictures decoded from files.
// Every surface is counted. Only decoding a picture is refused at the budget:
// the runtime's own surfaces (the screen, text, effects) are small and must not
// fail for it, while the pictures a game or a damaged file asks for can no
// longer take memory without end (each may be 16384 x 16384, a whole GiB).
#include <cstddef>
#include <cstdint>

namespace sce {

class SurfaceMemory {
 public:
  static constexpr size_t kDefaultBudgetMiB = 1024;
  // The budgets a player or a test may set, in MiB.
  static constexpr int kMinBudgetMiB = 1, kMaxBudgetMiB = 1 << 20;

  // Bytes of pixel memory all live surfaces hold.
  static size_t InUse();
  static size_t Budget();
  static void SetBudget(size_t bytes);
  // Whether a decoded picture of width x height fits beside what is held;
  // a picture that does not is counted as refused.
  static bool AdmitPicture(int width, int height);
  // Pictures refused so far in this process.
  static uint64_t Refusals();

  // The surfaces' own bookkeeping.
  static void Hold(size_t bytes);
  static void Release(size_t bytes);
};

}  // namespace sce
