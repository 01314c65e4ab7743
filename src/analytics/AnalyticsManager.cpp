/*
 * Turns descriptors, user properties and counters into calls on the analytics service, holding
 * most of them back until the service is ready. Such requests become actions that pass through a
 * gate, which runs them at once or queues them for the readiness firing. Events are put together
 * in a parameter list shared by the whole engine, so a held parameter travels with the next event
 * that is sent. The start-up report builds on this to count sessions, days and plays.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/AnalyticEventParamNames.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

// The result fills the gap in "holds ... value" of the error text, which is why the fallback is
// "no".
const char* kindName(const EventParams& d) {
  if (dynamic_cast<const EventParamsInt*>(&d)) return "an integer";
  if (dynamic_cast<const EventParamsFloat*>(&d)) return "a float";
  if (dynamic_cast<const EventParamsString*>(&d)) return "a text";
  return "no";
}

template <class Kind>
Kind& requireKind(EventParams& d, const char* given) {
  // The check comes before the caller writes or queues anything, so a mismatch leaves the
  // descriptor and the queue unchanged.
  if (auto* kind = dynamic_cast<Kind*>(&d)) return *kind;
  throw AnalyticsTypeError("analytics descriptor " + d.EventName + "/" + d.ParameterName + " holds " + kindName(d) +
                           " value and cannot take " + given);
}

}  // namespace

void AnalyticsReadySignal::markReady() const {
  // The pending firing is counted before the flag is raised, so a main-thread
  // call that sees the flag also sees that the waiting actions have not run yet.
  readiness_->firesPending.fetch_add(1);
  readiness_->ready.store(true);
  // The firing is posted, not run here, so queued actions run on the main thread whichever thread
  // reports readiness. The count drops before the firing, so it no longer holds back an action
  // that itself logs something.
  engine_->postToMainThread([engine = engine_, readiness = readiness_] {
    readiness->firesPending.fetch_sub(1);
    AnalyticsManager::FireFireBaseInitedAction(*engine);
  });
}

VM_DEFINE_COMPONENT(AnalyticsManager)

void AnalyticsManager::describe(Describe<AnalyticsManager>& d) {
  using Op = void (AnalyticsManager::*)();
  d.property("gameURL", [](const AnalyticsManager& m) { return m.gameURL != nullptr; })
      .op("DoAfterFirebaseInit", &AnalyticsManager::DoAfterFirebaseInit)
      .op("FireFireBaseInitedAction", static_cast<Op>(&AnalyticsManager::FireFireBaseInitedAction))
      .op("SendSessionCount", static_cast<Op>(&AnalyticsManager::SendSessionCount))
      .op("SendInstallDays", static_cast<Op>(&AnalyticsManager::SendInstallDays))
      .op("SendGameplayCount", static_cast<Op>(&AnalyticsManager::SendGameplayCount))
      .op("SendAppOpen", static_cast<Op>(&AnalyticsManager::SendAppOpen))
      .classField("instance", [](Engine& e) -> Ref<AnalyticsManager>& { return state(e).instance; })
      .classField("currentEvent", [](Engine& e) -> std::string& { return state(e).currentEvent; })
      .classField("listOfParams",
                  [](Engine& e) {
                    // Builds a copy with each value turned into text, so this field shows the held
                    // parameters but gives no way to change them.
                    std::vector<std::vector<std::string>> params;
                    for (const auto& p : state(e).listOfParams) params.push_back({p.name, parameterText(p.value)});
                    return params;
                  })
      .classField("SessionCount", [](Engine& e) -> std::int32_t& { return state(e).SessionCount; })
      .classField(
          "IsFirebaseInitied", [](Engine& e) { return state(e).IsFirebaseInitied(); },
          // Raising the flag is what the start-up does when the service reports ready; it never goes back.
          [](Engine& e, bool ready) {
            if (ready) readySignal(e).markReady();
          })
      .classField("InstallDays", [](Engine& e) -> std::int32_t& { return state(e).InstallDays; })
      .classField("GameplayCount", [](Engine& e) -> std::int32_t& { return state(e).GameplayCount; })
      .classField("ConsecutiveDaysPlayed", [](Engine& e) -> std::int32_t& { return state(e).ConsecutiveDaysPlayed; })
      .classField("DaysSinceLastPlay", [](Engine& e) -> std::int32_t& { return state(e).DaysSinceLastPlay; });
}

AnalyticsState& AnalyticsManager::state(Engine& engine) { return engine.classState<AnalyticsState>(); }

// Null until a component has woken and registered itself; the static senders work without one,
// since their state belongs to the engine.
AnalyticsManager* AnalyticsManager::instance(Engine& engine) { return state(engine).instance.get(); }

AnalyticsReadySignal AnalyticsManager::readySignal(Engine& engine) {
  return AnalyticsReadySignal(state(engine).readiness, engine);
}

void AnalyticsManager::Awake() {
  // The first component to wake becomes the instance and survives scene loads. A later one, such
  // as when its scene loads again, destroys its own object and leaves the first in place.
  AnalyticsState& s = state(engine());
  if (!s.instance) {
    s.instance = this;
    engine().keepAcrossLoads(object());
  } else if (s.instance.get() != this) {
    engine().destroy(object());
  }
}

// --- the readiness gate -------------------------------------------------------------

void AnalyticsManager::gate(Engine& engine, const AnalyticsAction& action) {
  AnalyticsState& s = state(engine);
  // Ready, and the actions that waited for readiness have run (the event was fired
  // here, or no firing is still on its way from the service's thread): act inside the call.
  if (s.readiness->ready.load() && (s.firedSinceReady || s.readiness->firesPending.load() == 0)) {
    (*action)();
    // Returning here keeps an action that has just run out of the queue, where a later firing
    // could run it a second time.
    return;
  }
  // Reached when the service is not ready, or when it is but the posted firing has not run yet.
  // Queueing in the second case keeps this action from overtaking those already waiting.
  s.OnFirebaseInitedAction.add(action);
}

void AnalyticsManager::FireFireBaseInitedAction(Engine& engine) {
  engine.log().log("FIREBASE TEST -->  FireFireBaseInitedAction");
  AnalyticsState& s = state(engine);
  // Read before firing: an action queued after this point belongs to a later firing.
  const bool ready = s.readiness->ready.load();
  if (!s.OnFirebaseInitedAction.empty()) s.OnFirebaseInitedAction.fire();
  // Set only if the service was ready as the firing began. A firing made by hand before that runs
  // the waiting actions but leaves the gate closed.
  if (ready) s.firedSinceReady = true;
}

// --- logging -------------------------------------------------------------------------

void AnalyticsManager::logNow(Engine& engine, EventParams& descriptor, bool fireImmediate) {
  // Adds one parameter and sends only when asked. With a session count of 1 held and an
  // install-day count of 1 then sent, the install_day event carries both count = 1 and day_count =
  // 1.
  AnalyticsState& s = state(engine);
  if (const auto* i = dynamic_cast<const EventParamsInt*>(&descriptor)) {
    s.listOfParams.push_back({descriptor.ParameterName, static_cast<std::int64_t>(i->Value)});
  } else if (const auto* t = dynamic_cast<const EventParamsString*>(&descriptor)) {
    // A text that was never set is sent as an empty one, so the parameter is still present.
    s.listOfParams.push_back({descriptor.ParameterName, t->Value.value_or("")});
  } else if (const auto* f = dynamic_cast<const EventParamsFloat*>(&descriptor)) {
    s.listOfParams.push_back({descriptor.ParameterName, static_cast<double>(f->Value)});
  } else {
    // An unknown kind adds no parameter, but the event below is still sent if asked for, with
    // whatever was held.
    engine.log().log("Unknown event type");
  }
  if (!fireImmediate) return;
  s.currentEvent = descriptor.EventName;
  engine.services().analytics->logEvent(s.currentEvent, s.listOfParams);
  // Both are emptied after sending; otherwise the next event would repeat these parameters.
  s.currentEvent.clear();
  s.listOfParams.clear();
}

void AnalyticsManager::LogFireBaseEvent(Engine& engine, EventParams& descriptor, bool fireImmediate) {
  // The action reads the descriptor when it runs, so a queued one sends the latest value.
  EventParams* d = &descriptor;
  // Only the address is kept, so the descriptor must live until the action has run, as those in
  // the run's catalogue do.
  gate(engine, makeAnalyticsAction([&engine, d, fireImmediate] { logNow(engine, *d, fireImmediate); }));
}

void AnalyticsManager::LogFireBaseEvent(Engine& engine, EventParams& descriptor, std::int32_t value,
                                        bool fireImmediate) {
  // The value is stored now even if the sending waits: calls with 3 and then 5 before readiness
  // send two events, both with 5.
  requireKind<EventParamsInt>(descriptor, "an integer").Value = value;
  LogFireBaseEvent(engine, descriptor, fireImmediate);
}

void AnalyticsManager::LogFireBaseEvent(Engine& engine, EventParams& descriptor, const std::string& value,
                                        bool fireImmediate) {
  // Follows the same path as the integer form: the text is stored at once and the gated overload
  // reads it when it runs.
  requireKind<EventParamsString>(descriptor, "a text").Value = value;
  LogFireBaseEvent(engine, descriptor, fireImmediate);
}

void AnalyticsManager::LogFireBaseEvent(Engine& engine, EventParams& descriptor, float value, bool fireImmediate) {
  requireKind<EventParamsFloat>(descriptor, "a float").Value = value;
  LogFireBaseEvent(engine, descriptor, fireImmediate);
}

void AnalyticsManager::SetUserProperty(Engine& engine, const std::string& name, const std::string& value) {
  // Name and value are captured as copies, so unlike a queued descriptor each waiting call keeps
  // the value it was given.
  gate(engine,
       makeAnalyticsAction([&engine, name, value] { engine.services().analytics->setUserProperty(name, value); }));
}

void AnalyticsManager::SetUserProperty(Engine& engine, const std::string& name, std::int32_t value) {
  // The number becomes text at the call, so a later change to a counter does not alter a property
  // still waiting.
  SetUserProperty(engine, name, std::to_string(value));
}

void AnalyticsManager::OnInternetStatusChanged(Engine& engine, NetworkReachability reachability) {
  // The status is captured and written to the descriptor only as the action runs, so going off and
  // on before readiness reports both changes in order instead of the last one twice.
  gate(engine, makeAnalyticsAction([&engine, reachability] {
         EventParamsString& internet = AnalyticEventParamNames::get(engine).Internet;
         internet.Value = reachability == NetworkReachability::NotReachable ? "off" : "on";
         logNow(engine, internet, true);
       }));
}

void AnalyticsManager::SendAppOpen(Engine& engine) {
  AnalyticsService& service = *engine.services().analytics;
  // Goes straight to the service, past the gate and the parameter list, so held parameters stay
  // for the next event.
  service.logEvent(service.appOpenEventName());
}

// --- the counters --------------------------------------------------------------------

AnalyticsAction AnalyticsManager::counterAction(Engine& engine, std::int32_t AnalyticsState::*counter,
                                                EventParamsInt AnalyticEventParamNames::*descriptor,
                                                bool fireImmediate) {
  // The counter rises when the action runs, not when a sender is called, so a queued count changes
  // nothing until the firing. Starting from 0, the first run stores and logs 1.
  return makeAnalyticsAction([&engine, counter, descriptor, fireImmediate] {
    EventParamsInt& d = AnalyticEventParamNames::get(engine).*descriptor;
    d.Value = ++(state(engine).*counter);
    logNow(engine, d, fireImmediate);
  });
}

void AnalyticsManager::SendSessionCount(Engine& engine) {
  AnalyticsState& s = state(engine);
  // The action is made once per engine and handed to the gate again on later calls. Its false flag
  // holds the count back until another event carries it.
  if (!s.sessionCountAction)
    s.sessionCountAction =
        counterAction(engine, &AnalyticsState::SessionCount, &AnalyticEventParamNames::SessionCount, false);
  gate(engine, s.sessionCountAction);
}

void AnalyticsManager::SendInstallDays(Engine& engine) {
  AnalyticsState& s = state(engine);
  // Unlike the session count this one sends at once, taking any held parameters along.
  if (!s.installDaysAction)
    s.installDaysAction =
        counterAction(engine, &AnalyticsState::InstallDays, &AnalyticEventParamNames::InstallDays, true);
  gate(engine, s.installDaysAction);
}

void AnalyticsManager::SendGameplayCount(Engine& engine) {
  AnalyticsState& s = state(engine);
  // Also sends at once, so on a day already played it is the event that carries the held session
  // count.
  if (!s.gameplayCountAction)
    s.gameplayCountAction =
        counterAction(engine, &AnalyticsState::GameplayCount, &AnalyticEventParamNames::GameplayCount, true);
  gate(engine, s.gameplayCountAction);
}

// --- the start-up report -------------------------------------------------------------

void AnalyticsManager::DoAfterFirebaseInit() {
  Engine& e = engine();
  AnalyticsState& s = state(e);
  e.log().log("FIREBASE TEST --> Intro.Start 1");
  // Comes before the day counters because its parameter is only held: whichever of the two events
  // below is sent takes it along.
  SendSessionCount(e);
  SendAppOpen(e);
  SetUserProperty(e, "session_count", s.SessionCount);

  // A missing or unreadable date counts as the earliest one: 1 January of year 1.
  const LocalDateTime lastPlayed =
      e.locale().parseDateTime(e.prefs().getString(prefs_keys::kLastPlayed)).value_or(LocalDateTime{});
  const LocalDateTime now = e.services().clock->now();
  // Counts from the stored date: played on 3 January and opened on the 5th gives 2. With no stored
  // date the count runs from year 1 and is huge, so a first run takes the longer-gap branch below.
  const auto days = static_cast<std::int32_t>(now.daysSinceEpochStart() - lastPlayed.daysSinceEpochStart());
  // Covers a second start on the same day and a clock set back before the stored date. The date is
  // left as it is, so the day counters wait until the clock passes it.
  if (days < 1) {
    SendGameplayCount(e);
    return;
  }
  SendInstallDays(e);
  // Exactly one day continues a streak; from two days on, the length of the gap is reported
  // instead.
  if (days == 1) {
    ++s.ConsecutiveDaysPlayed;
    SetUserProperty(e, "consec_days_played", s.ConsecutiveDaysPlayed);
  } else {
    s.DaysSinceLastPlay = days;
    SetUserProperty(e, "days_since_lastplay", s.DaysSinceLastPlay);
  }
  // Stored last, after the old date has been used, so that another start today gives 0 days and
  // counts only as a play.
  e.prefs().setString(prefs_keys::kLastPlayed, e.locale().formatShortDate(now));
}

}  // namespace vm
