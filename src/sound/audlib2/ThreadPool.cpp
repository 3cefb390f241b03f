/*
 * Runs jobs on threads that are kept and reused. AcquireWorker picks or starts a worker, Assign
 * fills its mutex-guarded slot and raises kWork, and Run takes the job out and lowers kWork when
 * it has returned.
 */
#include "sound/audlib2/ThreadPool.h"

#include <system_error>

#include "platform/Diagnostics.h"

namespace audlib2 {

CThreadPool::~CThreadPool() {
  if (!thread_.joinable()) return;
  signals_.Set(kStop);
  if (signals_.Wait(kExited, 60000))
    thread_.join();
  else
    thread_.detach();  // a job that never returns must not hang the exit
}

bool CThreadPool::StartThread() {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void CThreadPool::Assign(Job job, void* argument) {
  {
    std::lock_guard lock(jobMutex_);
    job_ = job;
    argument_ = argument;
  }
  // kDone is cleared before kWork is raised; the other way round, a short job could finish in
  // between and lose its kDone.
  signals_.Reset(kDone);
  signals_.Set(kWork);
}

void CThreadPool::Run() {
  for (;;) {
    uint32_t got = signals_.Wait(kStop | kWork);
    if (got & kStop) break;
    Job job;
    void* argument;
    {
      std::lock_guard lock(jobMutex_);
      job = job_;
      argument = argument_;
    }
    if (job) job(argument);
    {
      // The slot is emptied while kWork still marks the worker busy, so this cannot erase the next
      // job.
      std::lock_guard lock(jobMutex_);
      job_ = nullptr;
      argument_ = nullptr;
    }
    signals_.Set(kDone);
    signals_.Reset(kWork);
  }
  signals_.Set(kExited);
}

int AcquireWorker(WorkerList& list) {
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i]->IsIdle()) return int(i);
  auto worker = std::make_shared<CThreadPool>();
  if (!worker->StartThread()) return -1;
  list.entries.push_back(std::move(worker));
  if (list.diag) list.diag->Debug("Thread Created\n");
  return int(list.entries.size() - 1);
}

}  // namespace audlib2
