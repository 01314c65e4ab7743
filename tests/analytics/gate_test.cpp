/*
 * Exercises the gate between analytics calls and the service: until the service is ready, calls
 * are queued as actions in OnFirebaseInitedAction, and afterwards they act inside the call. An
 * AnalyticsRun supplies the engine, its state, the descriptors and a log, and take() hands over
 * the records delivered since it was last called. A second stage follows the gate: a log call
 * ending in false only holds its parameter in listOfParams, and the next one ending in true sends
 * the held parameters under its own event name. SendAppOpen does not wait at the gate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsRun.h"
#include "platform/core/Describe.h"

namespace vm {
namespace {

using test::AnalyticsRun;
using Records = std::vector<AnalyticsRecord>;
using Manager = AnalyticsManager;

TEST(AnalyticsGate, CallsWaitUntilTheServiceIsReadyAndThenGoOutInOrder) {
  AnalyticsRun run;
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapMode, std::string("2"), true);
  Manager::SetUserProperty(run.engine, "session_count", 7);
  Manager::OnInternetStatusChanged(run.engine, NetworkReachability::NotReachable);
  Manager::SendGameplayCount(run.engine);
  EXPECT_EQ(run.state.OnFirebaseInitedAction.size(), 4u);
  run.engine.run(3);
  EXPECT_TRUE(run.take().empty());
  EXPECT_EQ(run.state.GameplayCount, 0) << "a counter counts when its action runs";

  run.markReady();
  // Comparing the whole list checks the order as well as the content. The gameplay event carries 1
  // because the counter rose when the queued action ran, not when SendGameplayCount was called.
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("game_mode", {{"mode", "2"}}),
                                 AnalyticsRecord::property("session_count", "7"),
                                 AnalyticsRecord::event("internet", {{"action", "off"}}),
                                 AnalyticsRecord::event("gameplay", {{"gplay_count", "1"}})}));
  EXPECT_TRUE(run.state.OnFirebaseInitedAction.empty());
  EXPECT_TRUE(run.log->contains("FIREBASE TEST -->  FireFireBaseInitedAction"));

  // Once ready, a call acts inside itself.
  Manager::OnInternetStatusChanged(run.engine, NetworkReachability::ViaCarrierData);
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("internet", {{"action", "on"}})}));
  Manager::OnInternetStatusChanged(run.engine, NetworkReachability::ViaLocalArea);
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("internet", {{"action", "on"}})}));
}

// The way the automation protocol and the start-up scene do it: the flag raised
// through the class field and the event fired by name, in the same frame. From
// then on every call acts inside its caller, before any frame has run.
TEST(AnalyticsGate, RaisedByNameAndFiredByNameCallsActAtOnceInTheSameFrame) {
  AnalyticsRun run;
  auto& manager = run.engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
  run.engine.tick();
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapMode, std::string("1"), true);

  // Setting the field only posts the firing for a later frame, so the queued call is released here
  // by the call by name. The tick at the end lets the posted firing arrive at an empty queue.
  Manager::staticType().classField("IsFirebaseInitied")->set(run.engine, true);
  ASSERT_TRUE(manager.call("FireFireBaseInitedAction"));
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("game_mode", {{"mode", "1"}})}));

  manager.DoAfterFirebaseInit();
  const Records report = run.take();
  // The report goes on with entries that depend on the stored date, so only its fixed start is
  // compared; the size is asserted first because both entries are indexed.
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report[0], AnalyticsRecord::event("app_open"));
  EXPECT_EQ(report[1], AnalyticsRecord::property("session_count", "1"));
  EXPECT_TRUE(run.state.OnFirebaseInitedAction.empty());

  // The firing posted by the raised flag arrives later and finds nothing to send twice.
  run.engine.tick();
  EXPECT_TRUE(run.take().empty());
}

// The value is written into the descriptor during the call, but the queued action reads it only
// when it runs. Here Value goes from Pause to Resume before the service is ready, so both events
// carry Resume and Pause is lost.
TEST(AnalyticsGate, AQueuedLogSendsTheValueTheDescriptorHoldsWhenItRuns) {
  AnalyticsRun run;
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapPlayArea, std::string("Pause"), true);
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapPlayArea, std::string("Resume"), true);
  run.markReady();
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("screen_button_tap", {{"play_area", "Resume"}}),
                                 AnalyticsRecord::event("screen_button_tap", {{"play_area", "Resume"}})}));
}

TEST(AnalyticsGate, HeldParametersJoinTheNextEventSentAtOnceWhateverItsName) {
  AnalyticsRun run;
  run.markReady();
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapWin, std::string("3"), false);
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapWinTime, std::string("00:25.00"), false);
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapWinScore, std::string("150"), false);
  EXPECT_TRUE(run.take().empty());
  EXPECT_EQ(run.state.listOfParams.size(), 3u);
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapWinStar, std::string("3"), true);
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event(
                            "level_win", {{"levelNo", "3"}, {"time", "00:25.00"}, {"score", "150"}, {"stars", "3"}})}));
  EXPECT_TRUE(run.state.listOfParams.empty());
  EXPECT_TRUE(run.state.currentEvent.empty());

  // A parameter is not tied to its own event: levelNo was held for level_failed but leaves with
  // screen_button_tap, since the event name comes from the call that sends.
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapFailed, std::string("4"), false);
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapPlayArea, std::string("Home"), true);
  EXPECT_EQ(run.take(),
            (Records{AnalyticsRecord::event("screen_button_tap", {{"levelNo", "4"}, {"play_area", "Home"}})}));
}

TEST(AnalyticsGate, ParametersKeepTheirTypes) {
  AnalyticsRun run;
  run.markReady();
  EventParamsFloat speed{"drive", "speed", 0};
  Manager::LogFireBaseEvent(run.engine, run.names.InstallDays, 5, false);
  Manager::LogFireBaseEvent(run.engine, speed, 2.5f, false);
  ASSERT_EQ(run.state.listOfParams.size(), 2u);
  // The held values stay numbers, 5 as a 64-bit integer and the float as a floating-point value,
  // not as text. 2.5 has an exact binary form, so the comparison needs no tolerance.
  EXPECT_EQ(run.state.listOfParams[0], (AnalyticsParameter{"day_count", std::int64_t{5}}));
  EXPECT_EQ(run.state.listOfParams[1], (AnalyticsParameter{"speed", 2.5}));
}

TEST(AnalyticsGate, AValueOfTheWrongKindIsATypeErrorThatChangesNothing) {
  AnalyticsRun run;
  EventParamsFloat speed{"drive", "speed", 1.5f};
  struct Case {
    const char* what;
    void (*log)(AnalyticsRun&, EventParamsFloat&);
  };
  const Case cases[] = {
      {"an integer for a text",
       [](AnalyticsRun& r, EventParamsFloat&) {
         Manager::LogFireBaseEvent(r.engine, r.names.ScreenButtonTapWin, 3, true);
       }},
      {"a float for a text",
       [](AnalyticsRun& r, EventParamsFloat&) {
         Manager::LogFireBaseEvent(r.engine, r.names.ScreenButtonTapWin, 3.0f, true);
       }},
      {"a text for an integer",
       [](AnalyticsRun& r, EventParamsFloat&) {
         Manager::LogFireBaseEvent(r.engine, r.names.SessionCount, std::string("3"), true);
       }},
      {"an integer for a float",
       [](AnalyticsRun& r, EventParamsFloat& s) { Manager::LogFireBaseEvent(r.engine, s, 3, true); }},
  };
  // The pass before readiness has to come first, as the flag cannot be lowered again. It shows
  // that the error is raised in the call itself rather than when a queued action runs.
  for (bool ready : {false, true}) {
    if (ready) run.markReady();
    for (const auto& c : cases) {
      EXPECT_THROW(c.log(run, speed), AnalyticsTypeError) << c.what;
      // The error can also be caught as std::invalid_argument. Each case thus runs twice in a
      // pass, which works only because a rejected call leaves no trace.
      EXPECT_THROW(c.log(run, speed), std::invalid_argument) << c.what;
    }
    EXPECT_FALSE(run.names.ScreenButtonTapWin.Value.has_value());
    EXPECT_EQ(run.names.SessionCount.Value, 0);
    EXPECT_EQ(speed.Value, 1.5f);
    EXPECT_TRUE(run.state.OnFirebaseInitedAction.empty());
    EXPECT_TRUE(run.take().empty());
  }
}

TEST(AnalyticsGate, FiringWithNothingWaitingOnlyWritesItsLine) {
  AnalyticsRun run;
  Manager::FireFireBaseInitedAction(run.engine);
  EXPECT_EQ(run.log->take().size(), 1u);
  EXPECT_TRUE(run.log->contains("FIREBASE TEST -->  FireFireBaseInitedAction"));
  EXPECT_TRUE(run.take().empty());
}

TEST(AnalyticsGate, ADescriptorWithoutAValueKindAddsNoParameter) {
  AnalyticsRun run;
  run.markReady();
  EventParams plain{"drive", "gear"};
  Manager::LogFireBaseEvent(run.engine, run.names.ScreenButtonTapFailed, std::string("UnlockFree"), false);
  // This overload takes no value. The event still goes out, and with it the levelNo held before,
  // but gear adds no pair.
  Manager::LogFireBaseEvent(run.engine, plain, true);
  EXPECT_TRUE(run.log->contains("Unknown event type"));
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("drive", {{"levelNo", "UnlockFree"}})}));
}

TEST(AnalyticsGate, EachCounterBuildsOneActionAndReusesIt) {
  AnalyticsRun run;
  Manager::SendSessionCount(run.engine);
  Manager::SendSessionCount(run.engine);
  ASSERT_TRUE(run.state.sessionCountAction);
  EXPECT_EQ(run.state.sessionCountAction.use_count(), 3) << "the state's handle and both queued entries";

  // Removing the action removes one of its entries, as with a delegate.
  run.state.OnFirebaseInitedAction.remove(run.state.sessionCountAction);
  // One of the two entries is left, so readiness counts one session, and the direct call below
  // makes it two.
  run.markReady();
  EXPECT_EQ(run.state.SessionCount, 1);
  Manager::SendSessionCount(run.engine);
  EXPECT_EQ(run.state.SessionCount, 2);
  Manager::SendInstallDays(run.engine);
  // SendSessionCount only holds its pair, so 1 and 2 wait until the install-day event takes them
  // along. The name count appears twice: held pairs are not merged by name.
  EXPECT_EQ(run.take(),
            (Records{AnalyticsRecord::event("install_day", {{"count", "1"}, {"count", "2"}, {"day_count", "1"}})}));
}

TEST(AnalyticsGate, TheAppOpenEventBypassesTheGateAndLeavesHeldParametersWaiting) {
  AnalyticsRun run;
  Manager::SendAppOpen(run.engine);
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("app_open")}));
  run.markReady();
  Manager::SendSessionCount(run.engine);
  Manager::SendAppOpen(run.engine);
  EXPECT_EQ(run.take(), (Records{AnalyticsRecord::event("app_open")}));
  EXPECT_EQ(run.state.listOfParams.size(), 1u);
}

}  // namespace
}  // namespace vm
