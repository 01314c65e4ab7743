#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace vm {

class Component;
class Log;
class Time;

/// Runs the routines and the delayed calls of one engine. Routines and calls
/// belong to a component and are ended with it.
class RoutineScheduler {
 public:
  /// How a routine or a delayed call that throws is handled: `way` names it ("routine NAME").
  using FaultHandler = std::function<void(Component& owner, const std::string& way, std::exception_ptr error)>;

  RoutineScheduler(const Time& time, Log& log, FaultHandler onFault)
      : time_(time), log_(log), onFault_(std::move(onFault)) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` for `owner` under `name` and runs it up to its first wait.
  void start(Component& owner, std::string name, Routine routine);
  /// Ends the routines of `owner` named `name`; one that is running right now ends at its next wait.
  void stop(const Component& owner, const std::string& name);
  /// Ends every routine of `owner` (its delayed calls stay).
  void stopAll(const Component& owner);
  std::size_t count(const Component& owner, const std::string& name) const;

  /// Schedules the operation `operation` of `owner` after `delay` seconds of scaled time.
  void invoke(Component& owner, std::string operation, double delay);
  void cancelInvoke(const Component& owner, const std::string& operation);
  void cancelAllInvokes(const Component& owner);
  bool isInvoking(const Component& owner, const std::string& operation) const;

  /// Frame step 5: resumes the routines whose wait is over, then runs the due delayed calls.
  void resumeDue();

  double now() const;
  std::uint64_t frame() const;

 private:
  struct Entry {
    Component* owner = nullptr;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    bool killed = false;
  };
  struct Delayed {
    Component* owner = nullptr;
    std::string operation;
    double due = 0;
    bool cancelled = false;
  };

  bool isDue(const RoutineWait& wait) const;
  void resume(Entry& entry);
  void kill(Entry& entry);
  void compact();

  const Time& time_;
  Log& log_;
  FaultHandler onFault_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Delayed> delayed_;
  int depth_ = 0;
};

}  // namespace vm
