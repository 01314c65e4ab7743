/*
 * Exercises the ops that let a script watch opened links and steer the rewarded video simulator.
 * Each test calls the engine's service directly and compares what the session reports, or sends a
 * request and looks at the service. Link reads drain the list, while the ads settings last from
 * one request to the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/automation/DriveSession.h"
#include "platform/automation/ServiceOps.h"
#include "platform/program/Program.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RewardedVideoSimulator.h"

namespace vm {
namespace {

using nlohmann::json;

json reply(DriveSession& session, const std::string& line) { return json::parse(session.handleLine(line)); }

TEST(ServiceOps, LinksReturnsTheAddressesOpenedSinceTheLastCallInOrder) {
  Program engine;
  DriveSession session(engine);
  registerServiceOps(session);
  LinkOpener& links = *engine.services().links;
  links.open("https://store.test/a");
  // This address does not appear in the reply below; the two https ones around it keep their
  // order.
  links.open("javascript:alert(1)");
  links.open("https://store.test/b");
  EXPECT_EQ(reply(session, R"({"op":"links"})"),
            json::parse(R"({"ok":true,"links":["https://store.test/a","https://store.test/b"]})"));
  EXPECT_EQ(reply(session, R"({"op":"links"})"), json::parse(R"({"ok":true,"links":[]})"));
  links.open("https://store.test/c");
  EXPECT_EQ(reply(session, R"({"op":"links"})")["links"], json::parse(R"(["https://store.test/c"])"));
}

TEST(ServiceOps, AdsChangesTheSimulatorAndABadRequestChangesNothing) {
  Program engine;
  DriveSession session(engine);
  registerServiceOps(session);
  // The cast to a reference throws std::bad_cast if the engine's ads service is another class, so
  // the test fails here and not later.
  auto& ads = dynamic_cast<RewardedVideoSimulator&>(*engine.services().ads);
  ads.init("1c5e9a7d");

  EXPECT_EQ(reply(session, R"({"op":"ads","available":false})")["available"], false);
  EXPECT_EQ(reply(session, R"({"op":"ads","outcome":"close"})")["outcome"], "close");
  // The valid half comes with an invalid one: available would become true if fields were applied
  // one by one as they were read.
  const json bad = reply(session, R"({"op":"ads","available":true,"outcome":"maybe"})");
  EXPECT_EQ(bad["ok"], false);
  EXPECT_FALSE(ads.config().available) << "nothing of a refused request is applied";
  EXPECT_EQ(reply(session, R"({"op":"ads","available":"yes"})")["ok"], false);
  // With no settings given, the op just reports the current state.
  EXPECT_EQ(reply(session, R"({"op":"ads"})"),
            json::parse(R"({"ok":true,"available":false,"outcome":"close","showing":false,"seconds_left":0.0})"));

  EXPECT_EQ(reply(session, R"({"op":"ads.finish"})")["error"], "no rewarded video is showing");
  // Availability was switched off earlier and must be restored before a video can be shown.
  reply(session, R"({"op":"ads","available":true})");
  ads.showRewardedVideo();
  // No frame has run since the video began, so its full 3 seconds remain.
  EXPECT_EQ(reply(session, R"({"op":"ads"})")["seconds_left"], 3.0);
  const json finished = reply(session, R"({"op":"ads.finish"})");
  EXPECT_EQ(finished["ok"], true);
  EXPECT_EQ(finished["showing"], false);
}

}  // namespace
}  // namespace vm
