#pragma once
// Reusable playback worker threads. A worker runs one job at a time (a stream
// buffer's feeding loop) and then waits for the next; workers live as long as
// the list that holds them and are never started per sound.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/audlib2/Signals.h"

namespace sce {
class Diagnostics;
}

namespace audlib2 {

class CThreadPool {
 public:
  using Job = void (*)(void* argument);
  enum : uint32_t { kStop = 1, kWork = 2, kDone = 4, kExited = 8 };

  CThreadPool() = default;
  // Stops the thread, waiting up to a minute for its current job.
  ~CThreadPool();
  CThreadPool(const CThreadPool&) = delete;
  CThreadPool& operator=(const CThreadPool&) = delete;

  bool StartThread();
  // Idle: no job assigned or running.
  bool IsIdle() const { return !signals_.IsSet(kWork); }
  bool IsDone() const { return signals_.IsSet(kDone); }
  // Hands an idle worker its job.
  void Assign(Job job, void* argument);

 private:
  void Run();

  Signals signals_;
  std::mutex jobMutex_;
  Job job_ = nullptr;
  void* argument_ = nullptr;
  std::thread thread_;
};

// The workers of one device, in creation order; entries are never removed.
struct WorkerList {
  std::vector<std::shared_ptr<CThreadPool>> entries;
  sce::Diagnostics* diag = nullptr;  // "Thread Created" traces
};

// The first idle worker, or a new one; -1 when no thread can be started.
int AcquireWorker(WorkerList& list);

}  // namespace audlib2
