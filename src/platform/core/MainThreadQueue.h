#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace vm {

/// Work handed to the main thread by worker threads (web results, service
/// callbacks). Any thread may post; the frame loop runs the posted work at
/// the start of the next frame, in posting order.
class MainThreadQueue {
 public:
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }

  /// Runs everything posted so far (work posted meanwhile waits for the next call).
  void drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(work_);
    }
    for (auto& work : batch) work();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> work_;
};

}  // namespace vm
