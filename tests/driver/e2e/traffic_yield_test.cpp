#include <gtest/gtest.h>

#include "driver/Driver.h"
#include "driver/LevelRun.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"
#include "support/ScriptFields.h"
#include "vehicles/AICarDriving.h"

namespace vm {
namespace {

TEST(DriverEndToEnd, WaitsForTrafficCrossingItsWayAndWinsWithoutACrash) {
  Program engine;
  registerGameScenes(engine);
  enterLevel(engine, 1, 1, 1);  // the route runs east along z = 12.7 from x = -12
  ASSERT_TRUE(openPlayArea(engine));

  // Send the level's traffic car round a loop that crosses the route twice, timed to meet the player.
  SceneObject* car = engine.findWithTag("AICar");
  SceneObject* route = engine.find("AICar Route");
  ASSERT_TRUE(car && route);
  const float y = route->transform().position().y;
  // Northwards through the gap between two barriers, back south past their east end.
  const Vec3 loop[] = {{6, y, 30}, {15, y, 30}, {15, y, -6}, {6, y, -6}};
  route->transform().setPosition(loop[0]);
  for (std::size_t i = 1; i < 4; ++i)
    route->findDescendant(route->name() + " " + std::to_string(i))->transform().setPosition(loop[i]);
  car->transform().setPositionAndRotation({6, car->transform().position().y, -2}, Quat::euler(0, 0, 0));
  car->getComponent<RigidBody>()->setVelocity({0, 0, 5});  // already under way, northwards

  const LevelResult result = playLevel(engine, 1, 1, 1, 240);
  EXPECT_EQ(result.result, "win");
  EXPECT_EQ(result.crashes, 0);
  const Driver* driver = engine.findObjectOfType<Driver>();
  ASSERT_NE(driver, nullptr);
  EXPECT_GT(driver->secondsYielded(), 0.5) << "the driver waited for the car to pass";
}

TEST(DriverEndToEnd, PlansRoundACarStandingHalfInItsLaneWithoutWaiting) {
  Program engine;
  registerGameScenes(engine);
  enterLevel(engine, 1, 1, 1);
  ASSERT_TRUE(openPlayArea(engine));
  SceneObject* car = engine.findWithTag("AICar");
  ASSERT_NE(car, nullptr);
  test::setScriptField(*car->getComponent<AICarDriving>(), "IsRunnable", false);
  // Parked along the route between the first two checkpoints, half a metre into the lane.
  car->transform().setPositionAndRotation({4, car->transform().position().y, 14.3f}, Quat::euler(0, 90, 0));
  car->getComponent<RigidBody>()->setVelocity({});
  engine.runFor(0.5);

  const LevelResult result = playLevel(engine, 1, 1, 1, 240);
  EXPECT_EQ(result.result, "win");
  EXPECT_EQ(result.crashes, 0);
  EXPECT_LT(engine.findObjectOfType<Driver>()->secondsYielded(), 1.0);
}

}  // namespace
}  // namespace vm
