#pragma once
// Runs job(0) .. job(n - 1) on as many threads as the machine has cores, at
// most four: a build never starts more work at once than it can run, and
// leaves room for whatever else runs beside it (a test suite).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace sce::demo {

template <typename Job>
void ForEachParallel(size_t n, const Job& job) {
  const size_t threads =
      std::clamp<size_t>(std::min(std::thread::hardware_concurrency(), 4u), 1, std::max<size_t>(n, 1));
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < n;) job(i);
    });
  for (auto& th : pool) th.join();
}

}  // namespace sce::demo
