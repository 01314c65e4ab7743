#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vm {

/// Threads kept for stepping several games at once: `run` hands out the indices of
/// one batch to the threads and the caller, and returns when all are done. One
/// thread takes one index at a time, so a slow game holds up only its own thread.
///
/// A batch lasts some hundred microseconds, about as long as waking a sleeping
/// thread takes on a busy machine, so the threads spin for a moment before they sleep.
class StepPool {
 public:
  /// `threads` in all, the caller's included; 1 runs every batch on the caller alone.
  explicit StepPool(int threads);
  ~StepPool();
  StepPool(const StepPool&) = delete;
  StepPool& operator=(const StepPool&) = delete;

  /// Runs `work(i)` for every i in [0, count); the first exception a call throws is
  /// rethrown here once the batch is done.
  void run(std::size_t count, const std::function<void(std::size_t)>& work);

 private:
  void serve();
  /// Takes indices of the present batch until none is left.
  void drain();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::atomic<std::size_t> finished_ = 0;
  /// Counts batches; the threads watch it.
  std::atomic<unsigned> batch_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace vm
