#pragma once

#include <chrono>

namespace vm {

/// A local calendar date and time of day.
struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const LocalDateTime&) const = default;

  /// Days since 1 January of year 1 (that day is 0), plus the time of day as a fraction.
  double daysSinceEpochStart() const;
  /// The same date at midnight.
  LocalDateTime date() const { return {year, month, day, 0, 0, 0}; }
};

/// The device's local wall clock; tests replace it with a ManualClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
};

/// The system's local time.
class SystemClock final : public Clock {
 public:
  LocalDateTime now() const override;
};

/// A clock that shows whatever it is set to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(LocalDateTime now) : now_(now) {}
  LocalDateTime now() const override { return now_; }
  void set(LocalDateTime now) { now_ = now; }

 private:
  LocalDateTime now_;
};

}  // namespace vm
