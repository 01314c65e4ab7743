/*
 * Checks the level checker against a small generated level that passes, then against copies of it
 * with one thing spoiled each. The fixture derives its floor, checkpoints and parking place from
 * the level's real start pose, so a failure can be traced to the spoiled value. The last test
 * turns only the parking place, to find which headings each level's rule accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "scenes/LevelCheck.h"
#include "state/StartPoses.h"

namespace vm {
namespace {

/// A flat floor just under a level's start pose and a straight route ahead of it:
/// four checkpoints, then the parking place, on ground reached from the start.
struct Fixture {
  WorldLayout world;
  LevelLayout level;

  // The mode and level must have a start pose, as the result is dereferenced unchecked. The ground
  // lies 0.05 under the pose, and the floor patch reaches 60 m from the start on each side, which
  // makes it 120 m square.
  Fixture(int mode, int levelNo, float parkingHeading) {
    const StartPose pose = *startPose(mode, levelNo);
    const float ground = pose.position.y - 0.05f;
    world.floors = {ground};
    world.grounds = {
        {"Floor", 0, pose.position.x - 60, pose.position.z - 60, pose.position.x + 60, pose.position.z + 60}};
    level.mode = mode;
    level.level = levelNo;
    // The checkpoints stand 8 m apart, beyond the 6 m under which the checker refuses neighbours.
    // Each is 3 m high with its centre 1.5 m up, so its bottom rests on the ground.
    for (float d : {10.0f, 18.0f, 26.0f, 34.0f})
      level.checkpoints.push_back({"CheckPoint", ahead(pose, d, ground + 1.5f), pose.heading, {5, 3, 1}});
    // The centre is raised by half the 0.05 m thickness, which puts the bottom exactly on the
    // ground. That is why lifting the place by 0.5 in a case below is reported as 0.50 m.
    level.parking = {"ParkingPlace", ahead(pose, 44, ground + 0.025f), parkingHeading, {3, 0.05f, 5.6f}};
  }

  /// A point on the floor `distance` ahead of the start and `across` metres to its right.
  Vec3 beside(float distance, float across) const {
    const StartPose pose = *startPose(level.mode, level.level);
    // Heading 0 points along +z and 90 along +x. The right-hand direction is therefore (cos h,
    // -sin h): at heading 90, a positive `across` moves towards -z.
    const float h = pose.heading * std::numbers::pi_v<float> / 180;
    const Vec3 along = ahead(pose, distance, world.floors[0]);
    return {along.x + std::cos(h) * across, along.y, along.z - std::sin(h) * across};
  }

  static Vec3 ahead(const StartPose& pose, float distance, float y) {
    const float h = pose.heading * std::numbers::pi_v<float> / 180;
    return {pose.position.x + std::sin(h) * distance, y, pose.position.z + std::cos(h) * distance};
  }

  // Runs the checker afresh on the current world and level and keeps the details of the failed
  // items in report order; an empty list means the level passes.
  std::vector<std::string> failures() const {
    std::vector<std::string> out;
    for (const LevelCheckItem& item : checkLevel(world, level, "level.json").items)
      if (!item.passed) out.push_back(item.detail);
    return out;
  }
};

TEST(LevelCheck, AStraightRouteOnFloorUnderTheStartPasses) {
  const Fixture fixture(1, 1, 90);
  // GoogleTest evaluates the streamed message only when the expectation fails, so front() is not
  // reached on an empty list.
  EXPECT_TRUE(fixture.failures().empty()) << fixture.failures().front();
  const LevelCheckReport report = checkLevel(fixture.world, fixture.level, "level-1-1.json");
  std::vector<std::string> names;
  for (const LevelCheckItem& item : report.items) names.push_back(item.check);
  // The names are compared as a whole list, so their order counts too, and a traffic item is
  // expected even though this level has no traffic.
  EXPECT_EQ(names, (std::vector<std::string>{"start", "start ahead", "checkpoints", "parking", "heading", "clear",
                                             "traffic"}));
}

TEST(LevelCheck, ALoopThatCrossesTheRouteBetweenCheckpointsIsFair) {
  Fixture fixture(1, 1, 90);
  LevelTrafficCar loop;
  loop.loop = true;
  // The loop crosses the route at 20 m and 24 m, between the checkpoints at 18 m and 26 m. These
  // are 1 m deep, so each crossing keeps 1.5 m clear of the nearer one. The two short sides run
  // along the route but 20 m away from it.
  loop.route = {fixture.beside(20, -20), fixture.beside(20, 20), fixture.beside(24, 20), fixture.beside(24, -20)};
  loop.start = loop.route[0];
  fixture.level.traffic.push_back(loop);
  EXPECT_TRUE(fixture.failures().empty()) << fixture.failures().front();
}

TEST(LevelCheck, EachBrokenLevelIsRefusedNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> spoil;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"the floor stops short of the start", [](Fixture& f) { f.world.grounds[0].minX = -12; },
       "level.json: level 1-1: start pose: no ground under the wheel"},
      {"the floor lies far under the start", [](Fixture& f) { f.world.floors[0] -= 1; },
       "level.json: level 1-1: start pose: a wheel hangs 0.95 m over the ground"},
      {"a barrier right in front of the car",
       [](Fixture& f) {
         // Fixed world coordinates, not built from the start pose, so they fit level 1-1 only and
         // must be changed if its pose moves.
         f.level.obstacles.push_back({"Barrier", {-6, -25.3f, 12.7f}, 90, {2.5f, 1.1f, 0.4f}});
       },
       "level.json: level 1-1: start pose: the way ahead is blocked 5.0 m in front of the car"},
      {"a checkpoint high in the air", [](Fixture& f) { f.level.checkpoints[2].position.y += 3; },
       "level.json: level 1-1: checkpoints[2].position: floats 3.00 m over its ground"},
      {"two checkpoints on top of each other",
       [](Fixture& f) { f.level.checkpoints[1].position.x = f.level.checkpoints[0].position.x + 2; },
       "level.json: level 1-1: checkpoints[1].position: lies within 6 m of the checkpoint before it"},
      {"a wall across the whole floor",
       [](Fixture& f) {
         // At 200 m the wall is longer than the 120 m floor is wide, which leaves no way round its
         // ends.
         f.world.solids.push_back({"Wall", {10, -25, 12.7f}, 0, {1, 3, 200}});
       },
       "level.json: level 1-1: checkpoints[2].position: the car cannot reach it from the start"},
      {"a bay too narrow for the sedan", [](Fixture& f) { f.level.parking.size.x = 2.4f; },
       "level.json: level 1-1: parking.size: 2.40 x 5.60 m is too tight for the Sedan (needs 2.60 x 5.40)"},
      {"a parking place floating over the floor", [](Fixture& f) { f.level.parking.position.y += 0.5f; },
       "level.json: level 1-1: parking.position: its bottom lies 0.50 m off the ground"},
      {"a barrier on the parking place",
       [](Fixture& f) {
         f.level.obstacles.push_back({"Barrier", f.level.parking.position, 0, {1, 1.2f, 3}});
       },
       "level.json: level 1-1: parking: overlaps obstacle Barrier"},
      {"a traffic route through the air",
       [](Fixture& f) {
         f.level.traffic.push_back({});
         // The first waypoint is on valid ground, so the failure has to name index 1.
         f.level.traffic[0].route = {f.level.parking.position, {500, -20, 500}};
       },
       "level.json: level 1-1: traffic[0].route[1]: no ground at the waypoint's height"},
      {"a traffic car parked inside a barrier",
       [](Fixture& f) {
         f.level.traffic.push_back({});
         f.level.traffic[0].start = f.level.checkpoints[3].position - Vec3{0, 1.5f, 0};
         f.level.traffic[0].route = {f.level.traffic[0].start, f.level.parking.position};
         // Half the barrier's 1.1 m height lifts its centre, so it stands on the ground the car
         // starts from, 1 m off along z.
         f.level.obstacles.push_back({"Barrier", f.level.traffic[0].start + Vec3{0, 0.55f, 1}, 0, {2.5f, 1.1f, 0.4f}});
       },
       "level.json: level 1-1: traffic[0].start: the car starts inside a wall or an obstacle"},
      {"a looping traffic route of two waypoints, beside the checkpoints",
       [](Fixture& f) {
         f.level.traffic.push_back({});
         f.level.traffic[0].loop = true;
         // Twelve metres to the side is well outside the checkpoints, which reach 2.5 m from their
         // centres, so the number of waypoints is what is wrong here.
         f.level.traffic[0].route = {f.beside(10, 12), f.beside(34, 12)};
         f.level.traffic[0].start = f.level.traffic[0].route[0];
       },
       "level.json: level 1-1: traffic[0].route: a looping route needs three waypoints or more"},
      {"a traffic lane along the way through the checkpoints",
       [](Fixture& f) {
         f.level.traffic.push_back({});
         // The lane follows the centre line from 6 m to 30 m, and checkpoints[0] at 10 m is the
         // first it meets.
         f.level.traffic[0].route = {f.beside(6, 0), f.beside(30, 0)};
         f.level.traffic[0].start = f.level.traffic[0].route[0];
       },
       "level.json: level 1-1: traffic[0].route[0]: its lane runs along the way through checkpoints[0]"},
      {"a traffic lane across the parking place",
       [](Fixture& f) {
         f.level.traffic.push_back({});
         f.level.traffic[0].route = {f.beside(44, -15), f.beside(44, 15)};
         f.level.traffic[0].start = f.level.traffic[0].route[0];
       },
       "level.json: level 1-1: traffic[0].route[0]: its lane runs through the parking place"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one spoiled value from carrying over into the next.
    Fixture fixture(1, 1, 90);
    c.spoil(fixture);
    const std::vector<std::string> failures = fixture.failures();
    ASSERT_FALSE(failures.empty()) << c.what;
    // One spoiled value may fail several checks, so any failure may match. Finding the text at
    // position 0 means the failure starts with it; more may follow.
    const bool named =
        std::any_of(failures.begin(), failures.end(), [&](const std::string& f) { return f.rfind(c.failure, 0) == 0; });
    EXPECT_TRUE(named) << c.what << ": " << failures.front();
  }
}

TEST(LevelCheck, TheParkingPlaceMustFaceTheWayTheHeadingRuleAccepts) {
  // Level 2-9 asks for a heading near 270, level 2-4 for one near 0, level 1-1 for none.
  struct Case {
    int mode, level;
    float placeHeading;
    bool satisfiable;
  };
  // A place also fits when it faces the opposite way: 90 serves a rule near 270, and 180 one near
  // 0. The margin differs between levels, as 255 is refused at 15 degrees from 270 while 25 is
  // accepted at 25 degrees from 0.
  const std::vector<Case> cases = {{2, 9, 0, false},  {2, 9, 90, true},  {2, 9, 268, true}, {2, 9, 255, false},
                                   {2, 4, 90, false}, {2, 4, 180, true}, {2, 4, 25, true},  {2, 4, 30, false},
                                   {1, 1, 37, true},  {1, 4, 90, false}, {1, 4, 0, true}};
  for (const Case& c : cases) {
    Fixture fixture(c.mode, c.level, c.placeHeading);
    bool heading = true;
    // Only the heading item is read, so other checks that a turned place might fail do not affect
    // the result.
    for (const LevelCheckItem& item : checkLevel(fixture.world, fixture.level, "level.json").items)
      if (item.check == "heading") heading = item.passed;
    EXPECT_EQ(heading, c.satisfiable) << c.mode << "-" << c.level << " place heading " << c.placeHeading;
  }
}

}  // namespace
}  // namespace vm
