/*
 * Checks the report that DoAfterFirebaseInit sends at start-up. The method compares the stored
 * last-played date with the run's clock, and the days between decide the event, the property and
 * whether the date is rewritten. Each run has a fixed clock, stores a date first if the case needs
 * one, marks the service ready so that records go out during the call, and then calls the method.
 * Counters belong to one run; the stored date is what links runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsRun.h"
#include "platform/prefs/PrefsStore.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

using test::AnalyticsRun;
using Records = std::vector<AnalyticsRecord>;

/// Whole days from 1 January of year 1 to 15 March 2026, the day the runs below take place.
constexpr int kDaysSinceYearOne = 739689;

TEST(DoAfterFirebaseInit, ReportsTheRunByTheDaysSinceTheStoredLastPlayedDate) {
  struct Case {
    const char* what;
    std::optional<std::string> lastPlayed;
    std::string dayEvent;
    std::vector<AnalyticsRecord> dayProperties;
    std::string storedAfter;
  };
  const auto install = "install_day";
  const auto gameplay = "gameplay";
  // One day since the stored date gives consec_days_played, more gives days_since_lastplay, and
  // both send install_day and store today. The same day or a future date gives gameplay and leaves
  // the stored text alone. A missing or unreadable date counts from 1 January of year 1: 2025 ×
  // 365 + 491 leap days + 73 days into 2026 = 739689.
  const Case cases[] = {
      {"first run",
       std::nullopt,
       install,
       {AnalyticsRecord::property("days_since_lastplay", std::to_string(kDaysSinceYearOne))},
       "3/15/2026"},
      // Written with a leading zero, so a rewrite would show.
      {"earlier the same day", "03/15/2026", gameplay, {}, "03/15/2026"},
      {"yesterday", "3/14/2026", install, {AnalyticsRecord::property("consec_days_played", "1")}, "3/15/2026"},
      {"three days ago", "3/12/2026", install, {AnalyticsRecord::property("days_since_lastplay", "3")}, "3/15/2026"},
      {"a stored date in the future", "3/16/2026", gameplay, {}, "3/16/2026"},
      {"a date another locale wrote",
       "15.03.2026",
       install,
       {AnalyticsRecord::property("days_since_lastplay", std::to_string(kDaysSinceYearOne))},
       "3/15/2026"},
  };
  for (const auto& c : cases) {
    AnalyticsRun run({2026, 3, 15, 10, 30, 0});
    if (c.lastPlayed) run.engine.prefs().setString(prefs_keys::kLastPlayed, *c.lastPlayed);
    auto& manager = run.engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
    run.markReady();

    manager.DoAfterFirebaseInit();
    const std::string counter = c.dayEvent == install ? "day_count" : "gplay_count";
    // The session counter only holds its count, so that pair travels with the day's event, ahead
    // of the event's own counter.
    Records expected = {AnalyticsRecord::event("app_open"), AnalyticsRecord::property("session_count", "1"),
                        AnalyticsRecord::event(c.dayEvent, {{"count", "1"}, {counter, "1"}})};
    expected.insert(expected.end(), c.dayProperties.begin(), c.dayProperties.end());
    EXPECT_EQ(run.take(), expected) << c.what;
    EXPECT_EQ(run.engine.prefs().getString(prefs_keys::kLastPlayed), c.storedAfter) << c.what;
    EXPECT_TRUE(run.log->contains("FIREBASE TEST --> Intro.Start 1")) << c.what;
    EXPECT_EQ(run.state.SessionCount, 1) << c.what;
    EXPECT_TRUE(run.state.listOfParams.empty()) << c.what;
  }
}

TEST(DoAfterFirebaseInit, TheCountersOfARunStartAtZeroAndLiveOnlyInIt) {
  AnalyticsRun first({2026, 3, 15, 10, 30, 0});
  first.engine.prefs().setString(prefs_keys::kLastPlayed, "3/14/2026");
  first.markReady();
  first.engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>().DoAfterFirebaseInit();
  EXPECT_EQ(first.state.ConsecutiveDaysPlayed, 1);
  EXPECT_EQ(first.state.InstallDays, 1);
  EXPECT_EQ(first.state.GameplayCount, 0);
  EXPECT_EQ(first.state.DaysSinceLastPlay, 0);

  // Only the date is carried over. From 3/15 to 3/18 is 3 days, so the consecutive-day counter
  // stays at 0.
  AnalyticsRun next({2026, 3, 18, 8, 0, 0});
  next.engine.prefs().setString(prefs_keys::kLastPlayed, first.engine.prefs().getString(prefs_keys::kLastPlayed));
  next.markReady();
  next.engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>().DoAfterFirebaseInit();
  EXPECT_EQ(next.state.SessionCount, 1);
  EXPECT_EQ(next.state.ConsecutiveDaysPlayed, 0);
  EXPECT_EQ(next.state.DaysSinceLastPlay, 3);
  EXPECT_EQ(next.engine.prefs().getString(prefs_keys::kLastPlayed), "3/18/2026");
}

TEST(DoAfterFirebaseInit, TheLastPlayedDateFollowsTheLocalesShortDate) {
  // Late evening on the 5th, with the 4th stored, still counts as one day; the time of day does
  // not round it up to two.
  AnalyticsRun run({2026, 3, 5, 23, 59, 0}, Locale(',', "dd.MM.yyyy"));
  run.engine.prefs().setString(prefs_keys::kLastPlayed, "04.03.2026");
  run.markReady();
  run.engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>().DoAfterFirebaseInit();
  EXPECT_EQ(run.engine.prefs().getString(prefs_keys::kLastPlayed), "05.03.2026");
  EXPECT_EQ(run.state.ConsecutiveDaysPlayed, 1);
}

}  // namespace
}  // namespace vm
