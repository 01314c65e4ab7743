/*
 * Checks what the traffic driver decides in single frames: steering angle, brake or motor torque,
 * turn help and the current waypoint. The physics world never moves the car, so each test sets
 * pose and velocity by hand, runs one tick and reads the result from the driver, the wheels and
 * the transform. The first tick after a scene is registered lets the car start, and it may already
 * turn the car or advance its waypoint. Tests that need an exact heading therefore reset the
 * rotation before the tick they measure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ai_world.h"
#include "platform/program/Program.h"
#include "support/ScriptFields.h"

namespace vm {
namespace {

/// Where the only waypoint lies, seen from a car at the origin heading +Z, and what the driver does about it.
struct SteerCase {
  // Also becomes the suffix of the generated test name, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  Vec3 waypoint;
  // Expected steering angle in degrees, positive to the right: 50 times the sine of the bearing on
  // the ground plane.
  float steer;
  /// The TurnSpeed target (a car at 15 km/h brakes) rather than TopSpeed (it drives on).
  bool turning;
  /// Turn help this frame in degrees: ±TurnRotate × frame time.
  float turnHelp;
};

void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

/// sin of the bearing that gives `steer` with maxSteer 50, at 20 m.
Vec3 bearingFor(float steer) {
  // The point is always 20 m away and ahead, since z is the positive root. A steer of 1.5 gives s
  // = 0.03 and x = 0.6; a negative steer puts the point on the left. Beyond 50 either way the root
  // would be NaN.
  const float s = steer / 50.0f;
  return {20 * s, 0, 20 * std::sqrt(1 - s * s)};
}

class AISteering : public testing::TestWithParam<SteerCase> {};

TEST_P(AISteering, SteersAtTheWaypointAndPicksTheTargetSpeedAndTurnHelp) {
  const SteerCase& c = GetParam();
  Program engine{stillPhysics()};
  TrafficCarParts car;
  TrafficCarPlan plan;
  plan.topSpeed = 20;
  plan.turnSpeed = 8;
  plan.reachDistance = 1;
  registerOneCarScene(engine, {c.waypoint}, plan, &car);
  engine.tick();
  // Back to the start pose (the first frame may have turned the car) and moving at 15 km/h.
  car.parts.car->transform().setRotation(Quat::identity());
  // 15 km/h lies between the two targets, 8 and 20, so the torques reveal which one was picked:
  // the car is too fast for the first and brakes, too slow for the second and drives. Velocity is
  // in metres per second, hence the division by 3.6.
  car.parts.body->setVelocity({0, 0, 15 / 3.6f});
  // Read after the rotation is reset, so that the difference below holds the turn help of one
  // frame only.
  const float before = car.parts.car->transform().eulerAngles().y;
  engine.tick();

  AICarDriving& driver = *car.driver;
  EXPECT_NEAR(driver.steerOfLastStep(), c.steer, 1e-3);
  EXPECT_NEAR(car.parts.wheels[0]->steerAngle, c.steer, 1e-3);
  EXPECT_NEAR(car.parts.wheels[1]->steerAngle, c.steer, 1e-3);
  EXPECT_EQ(car.parts.wheels[2]->steerAngle, 0) << "the rear wheels do not steer";
  EXPECT_NEAR(driver.speed(), 15, 1e-3);
  if (c.turning) {
    EXPECT_TRUE(wheelsAre(car, 400, 0));
  } else {
    EXPECT_TRUE(wheelsAre(car, 0, 250));
  }
  EXPECT_NEAR(headingChange(before, car.parts.car->transform().eulerAngles().y), c.turnHelp, 1e-3);
  // Each waypoint is at least 20 m off and the reach distance is 1, so the target must not
  // advance.
  EXPECT_EQ(driver.waypointIndex(), 0);
}

// 15 degrees a second over a frame of a sixtieth of a second: 0.25 degrees.
constexpr float kHelp = 15.0f / 60.0f;

// The sine cannot tell front from back, so BehindRight expects about 35.4 degrees, as a point
// ahead at the same angle would. Counting height in HeightIsIgnored would give about 21.6 instead
// of 22.4. The bend limits differ by side: 1.5 degrees to the right is a bend, 1.5 to the left is
// not.
INSTANTIATE_TEST_SUITE_P(Bearings, AISteering,
                         testing::Values(SteerCase{"StraightAhead", {0, 0, 20}, 0, false, 0},
                                         SteerCase{
                                             "HeightIsIgnored", {10, 6, 20}, 50 * 10 / std::sqrt(500.0f), true, kHelp},
                                         SteerCase{"StraightRight", {20, 0, 0}, 50, true, kHelp},
                                         SteerCase{"StraightLeft", {-20, 0, 0}, -50, true, -kHelp},
                                         SteerCase{"BehindRight", {20, 0, -20}, 50 * std::sqrt(0.5f), true, kHelp},
                                         SteerCase{"SlightlyRight", bearingFor(1.5f), 1.5f, true, kHelp},
                                         SteerCase{"SlightlyLeftCountsAsStraight", bearingFor(-1.5f), -1.5f, false, 0},
                                         SteerCase{"LeftBeyondTwo", bearingFor(-2.5f), -2.5f, true, -kHelp}),
                         [](const testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST(AIDriving, BelowTheTargetItDrivesAndAtTheTargetItBrakes) {
  Program engine{stillPhysics()};
  TrafficCarParts car;
  TrafficCarPlan plan;
  // Exactly the speed a car at 20 km/h reads, so that the case "at the target" is hit.
  plan.topSpeed = (20.0f / 3.6f) * 3.6f;
  registerOneCarScene(engine, {{0, 0, 50}}, plan, &car);
  engine.tick();
  // 19.9 and 20 stand on either side of the limit: equal to the target already means braking.
  for (float kmh : {0.0f, 19.9f, 20.0f, 35.0f}) {
    car.parts.body->setVelocity({0, 0, kmh / 3.6f});
    engine.tick();
    EXPECT_TRUE(kmh < 20 ? wheelsAre(car, 0, 250) : wheelsAre(car, 400, 0)) << kmh << " km/h";
  }
}

TEST(AIDriving, AReachedWaypointMovesTheCarOnToTheNext) {
  Program engine{stillPhysics()};
  TrafficCarParts car;
  TrafficCarPlan plan;
  plan.reachDistance = 4;
  // The first waypoint is 3.9 m away, inside the reach of 4, so the very first frame moves on to
  // index 1.
  registerOneCarScene(engine, {{0, 0, 3.9f}, {0, 0, 30}, {10, 0, 40}}, plan, &car);
  engine.tick();
  EXPECT_EQ(car.driver->waypointIndex(), 1);
  ASSERT_EQ(car.driver->path().size(), 3u);
  EXPECT_EQ(car.driver->path()[0].get()->name(), "Route") << "the route group is the first waypoint";
}

TEST(AIDriving, ACarStandingExactlyOnItsWaypointSteersStraightAndMovesOn) {
  Program engine{stillPhysics()};
  TrafficCarParts car;
  registerOneCarScene(engine, {{0, 0, 0}, {20, 0, 30}}, TrafficCarPlan{}, &car);
  engine.tick();
  EXPECT_EQ(car.driver->steerOfLastStep(), 0) << "no direction to the waypoint: straight, not NaN";
  EXPECT_EQ(car.parts.wheels[0]->steerAngle, 0);
  EXPECT_EQ(car.driver->waypointIndex(), 1);
}

TEST(AIDriving, HeldOrCarriedTheWheelsAreBrakedOrFree) {
  Program engine{stillPhysics()};
  TrafficCarParts car;
  registerOneCarScene(engine, {{20, 0, 20}}, TrafficCarPlan{}, &car);
  engine.tick();

  test::setScriptField(*car.driver, "IsRunnable", false);
  engine.tick();
  EXPECT_TRUE(wheelsAre(car, AICarDriving::kFullBrakeTorque, 0)) << "held: full brake every frame";

  test::setScriptField(*car.driver, "isRewinding", true);
  // A marker torque set by hand: if the driver wrote to the brakes during the rewind, the 7 would
  // be gone.
  for (WheelCollider* w : car.parts.wheels) w->brakeTorque = 7;
  engine.tick();
  EXPECT_TRUE(wheelsAre(car, 7, 0)) << "held during a rewind: the driver leaves the wheels alone";

  test::setScriptField(*car.driver, "IsRunnable", true);
  // The waypoint at (20, 0, 20) is 45 degrees to the right only from this heading, which gives the
  // expected 50 × sin 45°, about 35.4.
  car.parts.car->transform().setRotation(Quat::identity());
  const float before = car.parts.car->transform().eulerAngles().y;
  engine.tick();
  EXPECT_TRUE(wheelsAre(car, 0, 0)) << "carried: the wheels roll free";
  EXPECT_NEAR(car.driver->steerOfLastStep(), 50 * std::sqrt(0.5f), 1e-3) << "steering still aims";
  EXPECT_NEAR(headingChange(before, car.parts.car->transform().eulerAngles().y), 0, 1e-4) << "no turn help";
}

TEST(AIDriving, StartTakesTheStartPoseTheRouteAndTheCentreOfMass) {
  Program engine{stillPhysics()};
  TrafficCarParts car;
  registerOneCarScene(engine, {{0, 0, 20}, {5, 0, 30}}, TrafficCarPlan{}, &car);
  engine.tick();
  // The body keeps its centre of mass in the car's own space, so the marker's world position is
  // converted before comparing.
  const Vec3 com = car.parts.car->transform().inverseTransformPoint(car.parts.centerOfMass->transform().position());
  const Vec3 bodyCom = car.parts.body->centerOfMass();
  EXPECT_NEAR(bodyCom.x, com.x, 1e-4);
  EXPECT_NEAR(bodyCom.y, com.y, 1e-4);
  EXPECT_NEAR(bodyCom.z, com.z, 1e-4);
  EXPECT_EQ(car.driver->runningRoutines("AccidentCheck"), 1u) << "a runnable car starts its check";
}

}  // namespace
}  // namespace vm
