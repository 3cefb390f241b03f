/*
 * Keeps process-wide atomic counts of pixel memory and checks decoded pictures against a budget.
 * AdmitPicture reserves nothing: bytes count from Hold until Release.
 */
#include "graphics/surface/SurfaceMemory.h"

#include <atomic>

namespace sce {

namespace {
// Movie frames are made on the decoding thread, so the counts are atomic.
std::atomic<size_t> inUse{0};
std::atomic<size_t> budget{SurfaceMemory::kDefaultBudgetMiB << 20};
std::atomic<uint64_t> refusals{0};
}  // namespace

size_t SurfaceMemory::InUse() { return inUse.load(std::memory_order_relaxed); }
size_t SurfaceMemory::Budget() { return budget.load(std::memory_order_relaxed); }
void SurfaceMemory::SetBudget(size_t bytes) { budget.store(bytes, std::memory_order_relaxed); }
uint64_t SurfaceMemory::Refusals() { return refusals.load(std::memory_order_relaxed); }

bool SurfaceMemory::AdmitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return true;  // the surface refuses it anyway
  // Widened before multiplying, so the product is not formed in int.
  const size_t bytes = size_t(width) * size_t(height) * 4;
  const size_t held = InUse(), limit = Budget();
  // The first test keeps limit - held from wrapping once SetBudget has gone below what is already
  // held.
  if (held <= limit && bytes <= limit - held) return true;
  refusals.fetch_add(1, std::memory_order_relaxed);
  return false;
}

void SurfaceMemory::Hold(size_t bytes) { inUse.fetch_add(bytes, std::memory_order_relaxed); }
void SurfaceMemory::Release(size_t bytes) { inUse.fetch_sub(bytes, std::memory_order_relaxed); }

}  // namespace sce
