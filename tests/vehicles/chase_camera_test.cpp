/*
 * Checks where a chase camera puts its view relative to a car, and what it does when the car
 * turns, is replaced or disappears. The fixture places a car facing +x and a camera object with no
 * target. Tests call Follow first, then tick the engine, because the view moves during a frame and
 * not when a value is set. Positions are compared with an orbit formula worked out independently
 * in the fixture.
 */
#include "platform/core/SceneObject.h"
#include "platform/program/Program.h"
#include "platform/ui/Camera.h"
#include "vehicles/ChaseCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace vm {
namespace {

/// A chase camera and a car object (no physics: the camera only reads the car's pose).
class ChaseView : public testing::Test {
 protected:
  ChaseView() {
    car = &engine.createObject("PlayerCar");
    car->transform().setPositionAndRotation({10, 0, 5}, Quat::euler(0, 90, 0));
    chase = &engine.createObject("ChaseCam").addComponent<ChaseCamera>();
  }
  Transform& view() { return chase->transform(); }
  /// Where the camera sits for `yaw`: behind and above the car by the orbit values.
  Vec3 expectedPosition(float yaw) const {
    // The yaw passed in is the complete one, with heading, orbit yaw and view angle already added
    // by the caller. Stepping back along the pitched look direction also raises the camera when
    // the pitch is positive.
    const Quat look = Quat::euler(chase->orbitPitch, yaw, 0);
    return car->transform().position() + Vec3{0, chase->orbitHeight, 0} -
           look.rotate(Vec3::forward()) * chase->orbitDistance;
  }

  Program engine;
  SceneObject* car = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(ChaseView, FollowingPutsTheViewBehindAndAboveTheCarAtOnce) {
  EXPECT_EQ(ChaseCamera::instance(engine), chase);
  ASSERT_NE(chase->camera(), nullptr);
  EXPECT_EQ(chase->camera()->object().parent(), &chase->object());

  chase->Follow(*car);
  EXPECT_EQ(chase->target.get(), car);
  engine.tick();
  // One tick is enough here: the first frame after Follow jumps to the final pose with no swing.
  EXPECT_LT(distance(view().position(), expectedPosition(90)), 1e-3f);
  EXPECT_LT(angleBetween(view().rotation(), Quat::euler(chase->orbitPitch, 90, 0)), 0.01f);
  EXPECT_LT(view().position().x, 10) << "behind a car that faces +x";
}

TEST_F(ChaseView, TheOrbitValuesApplyFromTheNextFrame) {
  chase->Follow(*car);
  engine.tick();
  // The car camera's top view.
  chase->orbitDistance = 0;
  chase->orbitHeight = 5;
  chase->orbitYaw = 270;
  chase->orbitPitch = 90;
  engine.runFor(3);
  // With distance 0 the yaw has no effect on the position, so the car's (10, 0, 5) plus height 5
  // gives (10, 5, 5).
  EXPECT_LT(distance(view().position(), {10, 5, 5}), 1e-3f);
  EXPECT_LT(distance(view().forward(), {0, -1, 0}), 1e-3f) << "looking straight down";

  chase->orbitDistance = 6;
  chase->orbitHeight = 2;
  chase->orbitYaw = 0;
  chase->orbitPitch = 20;
  chase->viewAngle = 180;
  engine.runFor(3);
  // The expected 270 is the car's heading 90 plus orbit yaw 0 plus view angle 180.
  EXPECT_LT(distance(view().position(), expectedPosition(270)), 0.01f) << "the view angle turns it to the front";
}

TEST_F(ChaseView, TheViewSwingsSmoothlyAfterTheCarsHeading) {
  chase->Follow(*car);
  engine.tick();
  car->transform().setRotation(Quat::euler(0, 180, 0));
  engine.tick();
  // A single frame after the turn from 90 to 180 must lie strictly between them, which rules out
  // both a jump and a view that ignores the car.
  const float midway = view().eulerAngles().y;
  EXPECT_GT(midway, 90);
  EXPECT_LT(midway, 180);
  engine.runFor(3);
  EXPECT_NEAR(view().eulerAngles().y, 180, 0.1f);
}

TEST_F(ChaseView, FollowByNameAndLosingTheTarget) {
  std::string error;
  ASSERT_TRUE(chase->call("Follow", nlohmann::json::array({"PlayerCar"}), &error)) << error;
  EXPECT_EQ(chase->target.get(), car);

  auto log = std::make_shared<CaptureLogSink>();
  engine.log().addSink(log);
  chase->call("Follow", nlohmann::json::array({"NoSuchCar"}));
  EXPECT_TRUE(log->contains("chase camera: no active object named NoSuchCar to follow"));
  // A failed lookup by name keeps the previous target instead of clearing it.
  EXPECT_EQ(chase->target.get(), car);

  engine.tick();
  const Vec3 last = view().position();
  engine.destroy(*car);
  engine.runFor(0.5);
  EXPECT_EQ(view().position(), last) << "a vanished target leaves the view where it was";

  chase->object().setActive(false);
  EXPECT_EQ(ChaseCamera::instance(engine), nullptr);
}

}  // namespace
}  // namespace vm
