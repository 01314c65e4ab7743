#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vm {

/// Result of the analytics service's dependency check. Only `Available`
/// means the service can be used.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableMissingPermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};

/// The status's name as logs and settings spell it: "available", "unavailable_missing", ...
std::string_view dependencyStatusName(DependencyStatus status);
/// The status called `name`, or none.
std::optional<DependencyStatus> dependencyStatusNamed(std::string_view name);

/// One parameter of an event: a name and a text, a 64-bit integer or a double.
struct AnalyticsParameter {
  using Value = std::variant<std::string, std::int64_t, double>;
  std::string name;
  Value value;
  bool operator==(const AnalyticsParameter&) const = default;
};

/// The value written as text: a text unchanged, numbers in their shortest exact decimal form.
std::string parameterText(const AnalyticsParameter::Value& value);

/// The application object of the analytics client; getting it brings the service up.
struct AnalyticsApp {
  std::string name;
};

/// The analytics service the game reports to. Every call is thread-safe and
/// returns at once; delivery is the service's business and never fails the caller.
class AnalyticsService {
 public:
  /// Receives the service's warnings (a file that cannot be written, a full queue); any thread.
  using WarningSink = std::function<void(const std::string& warning)>;

  virtual ~AnalyticsService() = default;

  /// Checks, and where it can fixes, what the service needs. `onDone` gets the
  /// status later, possibly on a worker thread and possibly while the engine is
  /// shutting down: it must only touch what is safe from any thread.
  virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
  /// Dependency checks asked for whose `onDone` has not yet returned; any thread.
  virtual std::size_t checksRunning() const { return 0; }
  /// The default application object (created on the first call).
  virtual const AnalyticsApp& defaultApp() = 0;
  /// Sends the event `name` with `parameters`, in order.
  virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  /// Sends the event `name` without parameters.
  virtual void logEvent(const std::string& name) = 0;
  /// The service's own name of the event that marks an app start.
  virtual std::string appOpenEventName() const = 0;
  virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
  /// Where warnings go; the engine plugs its log in.
  virtual void setWarningSink(WarningSink sink) = 0;
  /// Brings crash reporting up: from now on the program's crashes are reported.
  /// Returns the crash reports that earlier runs left and that were not named before.
  virtual std::vector<std::string> startCrashReporting() { return {}; }
};

}  // namespace vm
