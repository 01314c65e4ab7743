#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace vm::test {

/// An analytics service whose dependency check completes when the test says so,
/// on a worker thread as a real client's does; it remembers the events it got.
class ScriptedAnalyticsService final : public AnalyticsService {
 public:
  void checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) override {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(onDone));
  }
  /// How many checks were asked for and not completed yet.
  std::size_t checksWaiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
  }
  /// Completes the oldest waiting check with `status` on a worker thread and waits for its callback.
  void completeCheck(DependencyStatus status) {
    std::function<void(DependencyStatus)> done;
    {
      std::lock_guard lock(mutex_);
      if (waiting_.empty()) return;
      done = std::move(waiting_.front());
      waiting_.erase(waiting_.begin());
    }
    std::thread([&done, status] { done(status); }).join();
  }

  const AnalyticsApp& defaultApp() override { return app_; }
  void logEvent(const std::string& name, const std::vector<AnalyticsParameter>&) override { record(name); }
  void logEvent(const std::string& name) override { record(name); }
  std::string appOpenEventName() const override { return "app_open"; }
  void setUserProperty(const std::string& name, const std::string& value) override { record(name + "=" + value); }
  void setWarningSink(WarningSink) override {}

  /// Called on every event, on the thread that sent it.
  std::function<void(const std::string&)> onEvent;
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void record(const std::string& what) {
    {
      std::lock_guard lock(mutex_);
      received_.push_back(what);
    }
    if (onEvent) onEvent(what);
  }

  std::mutex mutex_;
  std::vector<std::function<void(DependencyStatus)>> waiting_;
  std::vector<std::string> received_;
  AnalyticsApp app_{"[DEFAULT]"};
};

}  // namespace vm::test
