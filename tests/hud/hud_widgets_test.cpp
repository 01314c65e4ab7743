/*
 * Runs two HUD components frame by frame, each case in a fresh engine. One sizes a button from its
 * parent's area; the other squashes a pedal's y scale while its touch is held and lets it recover
 * afterwards. The pedal test is one sequence, so each expected value depends on the frames run
 * before it.
 */
#include <gtest/gtest.h>

#include "hud/BTScale.h"
#include "hud/ScaleRawimage.h"
#include "hud/TouchControl.h"
#include "platform/program/Program.h"
#include "platform/ui/RectTransform.h"

namespace vm {
namespace {

TEST(BTScale, FitsTheDesignSizeEvenlyIntoTheParentsArea) {
  struct Case {
    Vec2 parent;
    Vec2 expected;
  };
  // The smaller of width / 1032 and height / 600 scales both sides: 516 x 1200 gives 0.5 and 2, so
  // 200 x 80 becomes 100 x 40.
  for (const Case& c : std::vector<Case>{
           {{1032, 600}, {200, 80}}, {{2064, 600}, {200, 80}}, {{1032, 300}, {100, 40}}, {{516, 1200}, {100, 40}}}) {
    Program engine;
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
  Program engine;
  SceneObject& pedal = engine.activeScene()->createObject("pedal");
  pedal.transform().setLocalScale({1, 1.3f, 1});
  TouchControl& touch = pedal.addComponent<TouchControl>();
  ScaleRawimage& squash = pedal.addComponent<ScaleRawimage>();
  engine.run(3);
  EXPECT_FLOAT_EQ(pedal.transform().localScale().y, 1.3f) << "before the first press the scene's scale stays";
  EXPECT_FLOAT_EQ(squash.input, 0.5f);

  touch.pressed = true;
  // The input falls by 0.08333 a frame from its resting 0.5.
  const std::vector<float> held = {0.41667f, 0.33333f, 0.25f};
  for (float expected : held) {
    engine.tick();
    EXPECT_NEAR(squash.input, expected, 1e-4f);
    EXPECT_NEAR(pedal.transform().localScale().y, 0.5f + expected, 1e-4f);
  }
  engine.tick();
  // The fourth step reaches 0.25 - 0.08333 = 0.16667, which sets the scale to 0.66667 before the
  // input is clamped to 0.2.
  EXPECT_NEAR(pedal.transform().localScale().y, 0.6667f, 1e-3f) << "the scale keeps the unclamped value";
  EXPECT_FLOAT_EQ(squash.input, 0.2f);
  engine.run(5);
  EXPECT_NEAR(pedal.transform().localScale().y, 0.6667f, 1e-3f);

  touch.pressed = false;
  engine.tick();
  // Release climbs more slowly, by 0.03333 a frame from 0.2, so about 9 frames reach 0.5.
  EXPECT_NEAR(squash.input, 0.23333f, 1e-4f);
  engine.run(60);
  EXPECT_FLOAT_EQ(squash.input, 0.5f);
  EXPECT_NEAR(pedal.transform().localScale().y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace vm
