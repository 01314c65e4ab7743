/*
 * Checks that the events op hands over logged events and user properties together, in the order
 * they reached the service, and that reading them empties the list.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/automation/AnalyticsOps.h"
#include "platform/automation/DriveSession.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

using nlohmann::json;

TEST(AnalyticsOps, EventsReturnsWhatReachedTheServiceSinceTheLastCall) {
  Program engine;
  DriveSession session(engine);
  registerAnalyticsOps(session);
  AnalyticsService& service = *engine.services().analytics;
  // Parameters of three kinds go in, and each comes back as text: the double 25.0 reads "25" and
  // the 64-bit 2 reads "2".
  service.logEvent("level_win", {{"levelNo", std::string("3")}, {"time", 25.0}, {"count", std::int64_t{2}}});
  service.setUserProperty("session_count", "1");

  EXPECT_EQ(json::parse(session.handleLine(R"({"op":"events"})")), json::parse(R"({"ok":true,"events":[
      {"name":"level_win","params":[["levelNo","3"],["time","25"],["count","2"]]},
      {"property":"session_count","value":"1"}]})"));
  EXPECT_EQ(json::parse(session.handleLine(R"({"op":"events"})")), json::parse(R"({"ok":true,"events":[]})"));
}

}  // namespace
}  // namespace vm
