/*
 * Checks that an obstacle between the camera and the view ahead turns see-through, and that its
 * own look returns once the camera turns away. The camera's component adds a fading component to
 * the obstacle, which removes itself when the fade back is over, so its presence tells the tests
 * which stage has been reached.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/program/Program.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"
#include "vehicles/AutoTransparent.h"
#include "vehicles/ClearSight.h"

namespace vm {
namespace {

/// A camera looking down +Z at an obstacle 3 m ahead.
struct SightLine {
  // The engine must be declared before the two references, since members are initialised in order
  // and both objects are created in its active scene.
  Program engine;
  SceneObject& camera = engine.activeScene()->createObject("camera");
  SceneObject& wall = engine.activeScene()->createObject("wall");
  Renderer* renderer = nullptr;

  explicit SightLine(bool withRenderer) {
    camera.addComponent<ClearSight>();
    wall.transform().setPosition({0, 0, 3});
    wall.addComponent<BoxCollider>().size = {2, 2, 0.5f};
    if (withRenderer) {
      renderer = &wall.addComponent<Renderer>();
      renderer->material.color = Color::rgba8(200, 100, 50);
    }
  }
};

TEST(ClearSight, AnObstacleInTheWayFadesAndComesBackInAboutATenthOfASecond) {
  SightLine line(true);
  const Color own = line.renderer->material.color;
  line.engine.run(2);
  ASSERT_NE(line.wall.getComponent<AutoTransparent>(), nullptr);
  EXPECT_EQ(line.renderer->material.shader.name, "Transparent/Diffuse");
  EXPECT_NEAR(line.renderer->material.color.a, 0.3f, 0.13f);

  line.camera.transform().setEulerAngles({0, 180, 0});  // looks away: the wall is no longer in the way
  int frames = 0;
  // The cap of 60 frames ends the loop if the component never goes away; the upper limit below
  // then fails.
  while (line.wall.getComponent<AutoTransparent>() && frames < 60) {
    line.engine.tick();
    ++frames;
  }
  // At 60 frames per second, 5 to 8 frames are about 0.083 to 0.133 s.
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 8) << "about 0.1 s at 60 frames per second";
  EXPECT_EQ(line.renderer->material.shader.name, "Standard");
  EXPECT_EQ(line.renderer->material.color, own);
}

TEST(ClearSight, AnObstacleWithoutARendererIsLeftAlone) {
  SightLine line(false);
  line.engine.run(3);
  EXPECT_EQ(line.wall.getComponent<AutoTransparent>(), nullptr);
}

}  // namespace
}  // namespace vm
