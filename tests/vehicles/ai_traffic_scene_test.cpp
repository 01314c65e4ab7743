/*
 * Drives the registered TrafficTest scene through the automation protocol and checks the AI car
 * and both recorders. Requests and direct engine calls act on the same engine: the session loads
 * the scene and reads objects and fields, while the test itself advances the frames between
 * requests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/automation/DriveSession.h"
#include "platform/program/Program.h"
#include "rewind/TimeKeeper_AI.h"
#include "scenes/SceneCatalog.h"
#include "vehicles/AICarDriving.h"

namespace vm {
namespace {

TEST(TrafficTestScene, TheAICarDrivesItsLoopAndRecordsAsAutomationSeesIt) {
  Program engine;
  registerGameScenes(engine);
  ASSERT_TRUE(engine.hasScene("TrafficTest"));
  DriveSession session(engine);
  // Each request and reply passes through JSON text, so the line format is tested too.
  auto ask = [&](const nlohmann::json& request) { return nlohmann::json::parse(session.handleLine(request.dump())); };

  ASSERT_TRUE(ask({{"op", "load"}, {"scene", "TrafficTest"}})["ok"].get<bool>());
  engine.run(2);
  const auto player = ask({{"op", "object"}, {"tag", "Player"}});
  ASSERT_TRUE(player["found"].get<bool>());
  const auto first = ask({{"op", "object"}, {"name", "AICar"}});
  ASSERT_TRUE(first["found"].get<bool>()) << first.dump();
  EXPECT_EQ(first["tag"], "AICar");

  int waypointsReached = 0;
  int last = 0;
  for (int second = 0; second < 40; ++second) {
    engine.runFor(1);
    const int now = engine.findObjectOfType<AICarDriving>()->waypointIndex();
    // The index is sampled once a second, so several changes within one second count once, and a
    // wrap back to 0 counts as a change.
    if (now != last) ++waypointsReached;
    last = now;
  }
  const auto later = ask({{"op", "object"}, {"name", "AICar"}});
  const std::vector<float> from = first["position"].get<std::vector<float>>();
  const std::vector<float> to = later["position"].get<std::vector<float>>();
  // Distance on the ground plane; settling on the springs does not count as driving.
  EXPECT_GT(std::hypot(to[0] - from[0], to[2] - from[2]), 5) << later.dump();
  EXPECT_GE(waypointsReached, 4) << "it follows its route";
  EXPECT_EQ(engine.findObjectOfType<TimeKeeper_AI>()->samples().size(), 199u) << "its recorder runs";
  EXPECT_EQ(ask({{"op", "field"}, {"component", "TimeKeeper_AI"}, {"field", "positionVal"}})["value"].size(), 199u);

  // The player's recording is class-wide: read and written without naming an object.
  ASSERT_TRUE(ask({{"op", "set"}, {"component", "TimeKeeper"}, {"field", "isRecording"}, {"value", true}})["ok"]);
  engine.run(10);
  // Ten frames of recording leave the index at 10 and ten stored positions: one sample a frame.
  EXPECT_EQ(ask({{"op", "field"}, {"component", "TimeKeeper"}, {"field", "indexVal"}})["value"], 10);
  EXPECT_EQ(ask({{"op", "field"}, {"component", "TimeKeeper"}, {"field", "positionVal"}})["value"].size(), 10u);
}

}  // namespace
}  // namespace vm
