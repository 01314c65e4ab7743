#include <gtest/gtest.h>

#include "hud/BTScale.h"
#include "hud/ScaleRawimage.h"
#include "hud/TouchControl.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"
#include "vehicles/AutoTransparent.h"
#include "vehicles/ClearSight.h"

namespace vm {
namespace {

TEST(BTScale, FitsTheDesignSizeEvenlyIntoTheParentsArea) {
  struct Case {
    Vec2 parent;
    Vec2 expected;
  };
  for (const Case& c : std::vector<Case>{
           {{1032, 600}, {200, 80}}, {{2064, 600}, {200, 80}}, {{1032, 300}, {100, 40}}, {{516, 1200}, {100, 40}}}) {
    Engine engine;
    Scene& s = *engine.activeScene();
    SceneObject& parent = s.createObject("parent");
    RectTransform& area = parent.addComponent<RectTransform>();
    area.sizeDelta = c.parent;
    SceneObject& child = s.createObject("button", &parent);
    RectTransform& own = child.addComponent<RectTransform>();
    BTScale& fit = child.addComponent<BTScale>();
    fit.parentsize = &area;
    fit.realwidth = 200;
    fit.realheight = 80;
    engine.run(2);
    EXPECT_FLOAT_EQ(own.sizeDelta.x, c.expected.x) << c.parent.x << "x" << c.parent.y;
    EXPECT_FLOAT_EQ(own.sizeDelta.y, c.expected.y) << c.parent.x << "x" << c.parent.y;
  }
}

TEST(ScaleRawimage, SquashesWhileHeldAndSpringsBackWhenReleased) {
  Engine engine;
  SceneObject& pedal = engine.activeScene()->createObject("pedal");
  pedal.transform().setLocalScale({1, 1.3f, 1});
  TouchControl& touch = pedal.addComponent<TouchControl>();
  ScaleRawimage& squash = pedal.addComponent<ScaleRawimage>();
  engine.run(3);
  EXPECT_FLOAT_EQ(pedal.transform().localScale().y, 1.3f) << "before the first press the scene's scale stays";
  EXPECT_FLOAT_EQ(squash.input, 0.5f);

  touch.pressed = true;
  const std::vector<float> held = {0.41667f, 0.33333f, 0.25f};
  for (float expected : held) {
    engine.tick();
    EXPECT_NEAR(squash.input, expected, 1e-4f);
    EXPECT_NEAR(pedal.transform().localScale().y, 0.5f + expected, 1e-4f);
  }
  engine.tick();
  EXPECT_NEAR(pedal.transform().localScale().y, 0.6667f, 1e-3f) << "the scale keeps the unclamped value";
  EXPECT_FLOAT_EQ(squash.input, 0.2f);
  engine.run(5);
  EXPECT_NEAR(pedal.transform().localScale().y, 0.6667f, 1e-3f);

  touch.pressed = false;
  engine.tick();
  EXPECT_NEAR(squash.input, 0.23333f, 1e-4f);
  engine.run(60);
  EXPECT_FLOAT_EQ(squash.input, 0.5f);
  EXPECT_NEAR(pedal.transform().localScale().y, 1.0f, 0.02f);
}

/// A camera looking down +Z at an obstacle 3 m ahead.
struct SightLine {
  Engine engine;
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
  while (line.wall.getComponent<AutoTransparent>() && frames < 60) {
    line.engine.tick();
    ++frames;
  }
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
