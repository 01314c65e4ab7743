#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsReadyEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Network.h"

namespace vm {

class AnalyticEventParamNames;
class EventParams;
class EventParamsInt;
class GameURL;
class AnalyticsManager;

/// A value handed to a descriptor of another kind (an integer for a text descriptor, ...).
class AnalyticsTypeError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// Whether the analytics service is ready, shared with the threads that report it.
struct AnalyticsReadiness {
  /// False until the service reports ready; then true for the rest of the run.
  std::atomic<bool> ready{false};
  /// Firings of the ready event posted to the main thread and not yet run.
  std::atomic<int> firesPending{0};
};

/// Marks the analytics service ready. Made on the main thread, used on any
/// thread (the service's completion callback): it sets the ready flag and
/// posts the firing of the waiting actions to the main thread, so that the
/// held parameters and the waiting actions are only ever touched there.
class AnalyticsReadySignal {
 public:
  void markReady() const;

 private:
  friend class AnalyticsManager;
  AnalyticsReadySignal(std::shared_ptr<AnalyticsReadiness> readiness, Engine& engine)
      : readiness_(std::move(readiness)), engine_(&engine) {}

  std::shared_ptr<AnalyticsReadiness> readiness_;
  Engine* engine_;
};

/// The class-wide state of the analytics front for one run. None of it is saved.
struct AnalyticsState {
  /// The one live manager.
  Ref<AnalyticsManager> instance;
  /// Name of the event being sent; empty between sends.
  std::string currentEvent;
  /// Parameters logged held, oldest first; they go out with the next event sent at once.
  std::vector<AnalyticsParameter> listOfParams;
  std::int32_t SessionCount = 0;
  std::shared_ptr<AnalyticsReadiness> readiness = std::make_shared<AnalyticsReadiness>();
  std::int32_t InstallDays = 0;
  std::int32_t GameplayCount = 0;
  std::int32_t ConsecutiveDaysPlayed = 0;
  std::int32_t DaysSinceLastPlay = 0;
  /// Calls waiting for the service.
  AnalyticsReadyEvent OnFirebaseInitedAction;
  /// The ready event has been fired on the main thread since the service became ready,
  /// so nothing queued before readiness is still waiting. Main thread only.
  bool firedSinceReady = false;
  /// The counter actions, each built once per run.
  AnalyticsAction sessionCountAction;
  AnalyticsAction installDaysAction;
  AnalyticsAction gameplayCountAction;

  /// The service is ready (`IsFirebaseInitied`).
  bool IsFirebaseInitied() const { return readiness->ready.load(); }
};

/// The game's one front to the analytics service: it holds calls back until
/// the service is ready, gathers held parameters into the next event sent at
/// once, sets user properties and sends the once-per-run start-up report.
/// One instance lives for the whole run; a later one destroys its own object.
/// The class-wide operations take the engine: callers need no live manager.
class AnalyticsManager : public Component {
  VM_COMPONENT(AnalyticsManager)
 public:
  /// The cross-promotion list this manager carries; may be empty (no list set up).
  std::shared_ptr<GameURL> gameURL;

  /// The class-wide state of this run.
  static AnalyticsState& state(Engine& engine);
  /// The live manager, or nullptr.
  static AnalyticsManager* instance(Engine& engine);
  /// The handle through which the service's completion callback reports readiness.
  static AnalyticsReadySignal readySignal(Engine& engine);

  /// Runs and empties the analytics-ready event.
  static void FireFireBaseInitedAction(Engine& engine);
  /// Counts a session and logs it held.
  static void SendSessionCount(Engine& engine);
  /// Counts an install day and logs it at once.
  static void SendInstallDays(Engine& engine);
  /// Counts a same-day gameplay and logs it at once.
  static void SendGameplayCount(Engine& engine);
  /// Sends the service's app-open event straight away, past the readiness gate.
  static void SendAppOpen(Engine& engine);
  /// Logs "on" or "off" for the network at once.
  static void OnInternetStatusChanged(Engine& engine, NetworkReachability reachability);
  static void SetUserProperty(Engine& engine, const std::string& name, const std::string& value);
  /// Sets the property to the integer's decimal text.
  static void SetUserProperty(Engine& engine, const std::string& name, std::int32_t value);
  /// Logs the descriptor with the value it holds when the action runs.
  static void LogFireBaseEvent(Engine& engine, EventParams& descriptor, bool fireImmediate);
  /// Stores `value` in an integer descriptor, then logs it. Throws AnalyticsTypeError for another kind.
  static void LogFireBaseEvent(Engine& engine, EventParams& descriptor, std::int32_t value, bool fireImmediate);
  /// Stores `value` in a text descriptor, then logs it. Throws AnalyticsTypeError for another kind.
  static void LogFireBaseEvent(Engine& engine, EventParams& descriptor, const std::string& value, bool fireImmediate);
  /// Stores `value` in a float descriptor, then logs it. Throws AnalyticsTypeError for another kind.
  static void LogFireBaseEvent(Engine& engine, EventParams& descriptor, float value, bool fireImmediate);

  /// The once-per-run start-up report: session count, app open, and the
  /// day-based figures from the stored "LastPlayed" date.
  void DoAfterFirebaseInit();

  /// The same class-wide operations, for buttons and the automation protocol.
  void FireFireBaseInitedAction() { FireFireBaseInitedAction(engine()); }
  void SendSessionCount() { SendSessionCount(engine()); }
  void SendInstallDays() { SendInstallDays(engine()); }
  void SendGameplayCount() { SendGameplayCount(engine()); }
  void SendAppOpen() { SendAppOpen(engine()); }

  /// The single-instance rule.
  void Awake() override;

 private:
  /// Runs the action at once when the service is ready, else queues it on the ready event.
  static void gate(Engine& engine, const AnalyticsAction& action);
  /// The logging action: one parameter from the descriptor, and the event when sent at once.
  static void logNow(Engine& engine, EventParams& descriptor, bool fireImmediate);
  /// A counter action: adds one to `counter`, stores it in `descriptor` and logs that.
  static AnalyticsAction counterAction(Engine& engine, std::int32_t AnalyticsState::*counter,
                                       EventParamsInt AnalyticEventParamNames::*descriptor, bool fireImmediate);
};

}  // namespace vm
