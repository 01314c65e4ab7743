#include <gtest/gtest.h>

#include "driver/Driver.h"
#include "driver/LevelRun.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace vm {
namespace {

TEST(DriverEndToEnd, BacksOffAnObstacleItDidNotKnowAndFindsAnotherWay) {
  Program engine;
  registerGameScenes(engine);
  enterLevel(engine, 1, 3, 1);  // sub-mode 3: hitting things is no crash, so the car can get stuck
  ASSERT_TRUE(openPlayArea(engine));
  Driver& driver = engine.createObject("Driver").addComponent<Driver>();
  engine.runFor(1);
  ASSERT_EQ(driver.plansMade(), 1);

  // A block dropped across the lane between the first two checkpoints after the driver planned.
  SceneObject& block = engine.createObject("Dropped Block");
  block.transform().setPosition({2, -25.6f, 12.7f});
  block.addComponent<BoxCollider>().size = {1, 1.5f, 3};

  const LevelResult result = playLevel(engine, 1, 3, 1, 240);
  EXPECT_EQ(result.result, "win");
  EXPECT_GE(driver.backUps(), 1) << "the car got stuck on the block";
  EXPECT_GE(driver.plansMade(), 2) << "the driver planned again after getting stuck";
}

}  // namespace
}  // namespace vm
