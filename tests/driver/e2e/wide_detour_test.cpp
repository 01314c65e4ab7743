#include <gtest/gtest.h>

#include "driver/LevelRun.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace vm {
namespace {

TEST(DriverEndToEnd, LooksFurtherAfieldWhenTheWayLeadsOutOfWhatItSurveyed) {
  Program engine;
  registerGameScenes(engine);
  enterLevel(engine, 1, 3, 1);  // sub-mode 3: the traffic car may run into the wall without ending the level
  ASSERT_TRUE(openPlayArea(engine));
  // A long wall across the route between the first two checkpoints: the way round its
  // north end lies more than the first survey's border beyond the route.
  SceneObject& wall = engine.createObject("Long Wall");
  wall.setTag("Obstacle");
  wall.transform().setPosition({2, -25.3f, 5});
  wall.addComponent<BoxCollider>().size = {0.5f, 2, 62};
  engine.tick();

  const LevelResult result = playLevel(engine, 1, 3, 1, 240);
  EXPECT_EQ(result.result, "win");
}

}  // namespace
}  // namespace vm
