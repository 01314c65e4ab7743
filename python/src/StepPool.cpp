/*
 * Shares the indices of a batch between the calling thread and kept worker threads. A run
 * publishes the batch under the mutex, wakes the workers, joins in the work and waits until the
 * finished count reaches the batch size. Only one run may be active at a time, as the batch fields
 * are shared.
 */
#include "StepPool.h"

#include <chrono>

namespace vm {

namespace {

/// How long a thread looks for more work before it sleeps.
constexpr auto kSpinFor = std::chrono::microseconds(200);

/// Spins until `ready` or `kSpinFor` has passed; true when ready.
template <class Ready>
bool spinUntil(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpinFor;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

StepPool::StepPool(int threads) {
  // Starts at 1 because the caller is one of the threads: 4 makes 3 workers.
  for (int i = 1; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

StepPool::~StepPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void StepPool::run(std::size_t count, const std::function<void(std::size_t)>& work) {
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    failure_ = nullptr;
    batch_.fetch_add(1);
  }
  wake_.notify_all();
  drain();
  if (!spinUntil([&] { return finished_.load() == count; })) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_.load() == count_; });
  }
  std::lock_guard lock(mutex_);
  work_ = nullptr;
  if (failure_) std::rethrow_exception(failure_);
}

void StepPool::drain() {
  std::unique_lock lock(mutex_);
  while (work_ && next_ < count_) {
    const std::size_t i = next_++;
    const auto* work = work_;
    lock.unlock();
    std::exception_ptr failed;
    try {
      (*work)(i);
    } catch (...) {
      failed = std::current_exception();
    }
    // A failed call still counts as finished, so the other indices run and the waiting caller is
    // released.
    lock.lock();
    if (failed && !failure_) failure_ = failed;
    if (finished_.fetch_add(1) + 1 == count_) done_.notify_all();
  }
}

void StepPool::serve() {
  unsigned seen = 0;
  for (;;) {
    spinUntil([&] { return batch_.load() != seen; });
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || batch_.load() != seen; });
      if (stopping_) return;
      // A worker that slept through several batches jumps to the latest; if that is already
      // drained, drain returns at once.
      seen = batch_.load();
    }
    drain();
  }
}

}  // namespace vm
