#include <gtest/gtest.h>

#include "driver/LevelReader.h"
#include "driver/LevelRun.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"
#include "vehicles/CarCollision.h"

namespace vm {
namespace {

void addWall(Engine& engine, Vec3 center, Vec3 size) {
  SceneObject& wall = engine.createObject("Bay Wall");
  wall.setTag("Obstacle");
  wall.transform().setPosition(center);
  wall.addComponent<BoxCollider>().size = size;
}

TEST(DriverEndToEnd, BacksIntoABayOpenOnlyAtTheFarSide) {
  EngineConfig config;
  Program engine(std::move(config));
  registerGameScenes(engine);
  enterLevel(engine, 1, 1, 4);  // the place lies straight ahead and must be faced like the start (rule 180)
  ASSERT_TRUE(openPlayArea(engine));
  const LevelReader level(engine);
  const LevelBox place = *level.parkingPlace();
  ASSERT_NEAR(place.heading, 180, 1e-3);

  // Close the near end and both sides of the place: a car facing the level's way can only
  // get in backwards from the far end, where the deck is open.
  const float ground = place.center.y;
  const float halfLength = place.size.z / 2, halfWidth = place.size.x / 2;
  const Vec3 c = place.center;
  addWall(engine, {c.x, ground + 0.6f, c.z + halfLength + 0.4f}, {halfWidth * 2 + 2.4f, 1.2f, 0.3f});
  for (float side : {-1.0f, 1.0f})
    addWall(engine, {c.x + side * (halfWidth + 1.0f), ground + 0.6f, c.z}, {0.3f, 1.2f, halfLength * 2 + 0.8f});

  const LevelResult result = playLevel(engine, 1, 1, 4, 240);
  EXPECT_EQ(result.result, "win");
  EXPECT_EQ(result.crashes, 0);
  EXPECT_TRUE(CarCollision::headingPasses(180, result.parkingHeading)) << result.parkingHeading;
}

}  // namespace
}  // namespace vm
