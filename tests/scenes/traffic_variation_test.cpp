/*
 * Tests the seeded variation of traffic cars at two depths. First, hand-made car records go
 * straight through TrafficVariation, which bounds how far speeds and start places may move and
 * shows that a draw depends on the seed and the level. Then whole engines play level 3-1 for eight
 * seconds, and their car positions and state hashes are compared between equal and different
 * seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TrafficVariation.h"
#include "state/Loading.h"
#include "state/StateHash.h"
#include "vehicles/AICarDriving.h"

namespace vm {
namespace {

LevelTrafficCar loopingCar() {
  LevelTrafficCar car;
  car.name = "AICar";
  // The route's first point has the same x and z as the start but lies 0.05 lower. The first leg
  // therefore runs 30 units along x alone, and a shift along it must change x and leave the
  // start's own height untouched.
  car.start = {8, -17.58f, 21};
  car.heading = 90;
  car.loop = true;
  car.topSpeed = 14;
  car.turnSpeed = 5;
  car.distance = 3;
  car.runnable = true;
  car.route = {{8, -17.63f, 21}, {38, -17.63f, 21}, {38, -17.63f, 33}, {8, -17.63f, 33}};
  return car;
}

TEST(TrafficVariation, SpeedsChangeByAFewPercentAndADrivingCarStartsAlongItsFirstLegWithinReach) {
  const LevelTrafficCar driving = loopingCar();
  LevelTrafficCar waiting = loopingCar();
  waiting.runnable = false;
  // The starting values lie outside the expected factors around 1, so the first seed replaces both
  // lowest and highest.
  double lowest = 2, highest = 0, furthest = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    TrafficVariation variation(seed, 3, 4);
    const LevelTrafficCar a = variation.vary(driving);
    // This is the second draw from the same variation, so its factor may differ from the first
    // car's and is held only to the common bound.
    const LevelTrafficCar b = variation.vary(waiting);
    const double factor = a.topSpeed / driving.topSpeed;
    EXPECT_NEAR(factor, 1, TrafficVariation::kSpeedSpread + 1e-6) << "seed " << seed;
    // Both speeds share one factor: at 1.02 the top speed goes from 14 to 14.28 and the turn speed
    // from 5 to 5.1.
    EXPECT_NEAR(a.turnSpeed / driving.turnSpeed, factor, 1e-5) << "both speeds change alike";
    lowest = std::min(lowest, factor);
    highest = std::max(highest, factor);

    // On the first leg (east along z 21), short of the first waypoint's reach radius.
    const Vec3 along = a.start - driving.start;
    EXPECT_EQ(along.y, 0) << "seed " << seed;
    EXPECT_EQ(along.z, 0) << "seed " << seed;
    EXPECT_GE(along.x, 0) << "seed " << seed;
    EXPECT_LT(along.x, driving.distance) << "seed " << seed;
    furthest = std::max(furthest, static_cast<double>(along.x));

    EXPECT_EQ((b.start - waiting.start).length(), 0) << "a waiting car keeps its place, seed " << seed;
    EXPECT_NEAR(b.topSpeed / waiting.topSpeed, 1, TrafficVariation::kSpeedSpread + 1e-6);
    EXPECT_EQ(a.route.size(), driving.route.size());
  }
  // A variation that returned every car unchanged would pass all the checks in the loop. These
  // three fail unless some of the 300 seeds come near the limits.
  EXPECT_LT(lowest, 0.97) << "the spread is used";
  EXPECT_GT(highest, 1.03) << "the spread is used";
  EXPECT_GT(furthest, 2.0) << "the spread is used";
}

TEST(TrafficVariation, TheSameSeedAndLevelGiveTheSameCarsAndAnotherSeedOrLevelOthers) {
  const LevelTrafficCar car = loopingCar();
  const auto varied = [&](std::uint64_t seed, int mode, int level) {
    TrafficVariation variation(seed, mode, level);
    // Braces evaluate their elements from left to right, so the first of the pair is surely the
    // first draw; function call parentheses would leave that order open.
    return std::pair{variation.vary(car), variation.vary(car)};
  };
  const auto [first, second] = varied(7, 2, 1);
  const auto [again, againSecond] = varied(7, 2, 1);
  EXPECT_EQ(first.topSpeed, again.topSpeed);
  EXPECT_EQ((first.start - again.start).length(), 0);
  EXPECT_EQ(second.topSpeed, againSecond.topSpeed);
  EXPECT_NE(first.topSpeed, second.topSpeed) << "each car draws its own";
  EXPECT_NE(varied(8, 2, 1).first.topSpeed, first.topSpeed) << "another seed";
  EXPECT_NE(varied(7, 2, 2).first.topSpeed, first.topSpeed) << "another level";
}

struct TrafficAfter {
  std::vector<Vec3> positions;
  std::uint64_t hash = 0;
};

/// Level 3-1 (two cars looping from the start) on `seed`, left alone for eight seconds.
TrafficAfter trafficAfterEightSeconds(std::uint64_t seed) {
  // The seed is handed over with the configuration when the engine is built, and the level is
  // stored in the prefs before the play scene loads.
  EngineConfig config;
  config.seed = seed;
  auto engine = std::make_unique<Engine>(std::move(config));
  registerGameScenes(*engine);
  chooseLevel(engine->prefs(), 3, 1, 1);
  engine->loadScene("PlayArea");
  engine->runFor(8);
  TrafficAfter out;
  for (AICarDriving* car : engine->findObjectsOfType<AICarDriving>())
    out.positions.push_back(car->transform().position());
  out.hash = stateHash(*engine);
  return out;
}

TEST(TrafficVariation, TwoSeedsMeetDifferentTrafficAndOneSeedTheSameEveryRun) {
  const TrafficAfter first = trafficAfterEightSeconds(7);
  const TrafficAfter again = trafficAfterEightSeconds(7);
  const TrafficAfter other = trafficAfterEightSeconds(8);
  ASSERT_EQ(first.positions.size(), 2u);
  ASSERT_EQ(other.positions.size(), 2u);
  EXPECT_EQ(again.hash, first.hash);
  float apart = 0;
  for (std::size_t i = 0; i < first.positions.size(); ++i) {
    EXPECT_EQ((again.positions[i] - first.positions[i]).length(), 0) << "car " << i;
    // Keeps the widest gap of the two cars, so one car ending more than 1 away from its
    // counterpart is enough.
    apart = std::max(apart, (other.positions[i] - first.positions[i]).length());
  }
  EXPECT_GT(apart, 1.0f) << "another seed puts the traffic elsewhere";
  EXPECT_NE(other.hash, first.hash);
}

}  // namespace
}  // namespace vm
