/*
 * Drives cars from the car factory on simple grounds and checks the suspension, grip, steering and
 * ground contact of their wheels. Torques are set straight on the wheels, usually after a second
 * or so in which the car settles on its springs. The later tests compare the suspension ray kept
 * from the last physics step with a fresh world ray, and check when the kept one must not be used.
 */
#include <cmath>
#include <numbers>

#include "physics_fixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/WheelCollider.h"
#include "scenes/CarFactory.h"

namespace vm {
namespace {

/// A bare car (wheels, no driver) on a ground plane tagged "Road".
class Wheels : public PhysicsTest {
 protected:
  // Needs the fixture's scene to be active. Wheel meshes are switched off whatever the given plan
  // says.
  CarParts car(CarPlan plan = {}) {
    plan.withWheelMeshes = false;
    return buildCar(*engine.activeScene(), plan);
  }
  // Steers the first two wheels only. Leaving out the steer argument sets their angle back to 0,
  // so a call replaces the earlier steering too.
  static void setWheels(const CarParts& parts, float motor, float brake, float steer = 0) {
    for (std::size_t i = 0; i < parts.wheels.size(); ++i) {
      parts.wheels[i]->motorTorque = motor;
      parts.wheels[i]->brakeTorque = brake;
      if (i < 2) parts.wheels[i]->steerAngle = steer;
    }
  }
  static float speed(const CarParts& parts) { return parts.body->velocity().length(); }
};

TEST_F(Wheels, ACarRestsLevelOnItsSpringsWithEveryWheelOnTheGround) {
  plane(0, "Road");
  const CarParts parts = car({.position = {0, 0.5f, 0}});
  Simulate(3);
  const Transform& t = parts.car->transform();
  EXPECT_NEAR(t.position().y, 0.04f, 0.05f) << "the car's origin sits near the ground";
  EXPECT_NEAR(t.position().x, 0, 0.01f);
  EXPECT_NEAR(t.position().z, 0, 0.01f);
  EXPECT_LT(angleBetween(t.rotation(), Quat::identity()), 0.5f);
  EXPECT_LT(parts.body->velocity().length(), 0.01f) << "a resting car reads no speed";
  float load = 0;
  for (WheelCollider* w : parts.wheels) {
    WheelCollider::WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit)) << w->object().name();
    EXPECT_TRUE(w->isGrounded());
    EXPECT_EQ(hit.collider->object().tag(), "Road");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The wheels share the weight, so only the sum is known: 1200 * 9.81 = 11772 N, with 2 % or
    // about 235 N allowed.
    load += hit.force;
  }
  EXPECT_NEAR(load, 1200 * 9.81f, 1200 * 9.81f * 0.02f) << "the springs carry the car's weight";
}

TEST_F(Wheels, MotorTorqueDrivesAlongTheHeadingAndSpinsTheWheels) {
  plane();
  const CarParts parts = car({.heading = 90});
  Simulate(1);
  setWheels(parts, 400, 0);
  Simulate(3);
  const Vec3 p = parts.car->transform().position();
  EXPECT_GT(p.x, 5) << "heading 90 faces +x";
  EXPECT_NEAR(p.z, 0, 0.05f) << "no sideways drift";
  const float v = parts.body->velocity().dot(parts.car->transform().forward());
  // Turns forward speed into the rpm of a wheel of radius 0.35 that rolls without slipping: 10 m/s
  // over a 2.2 m circumference is about 4.55 turns a second, or 273 rpm. The 1 % tolerance leaves
  // little room for wheelspin.
  const float rolling = v / (2 * std::numbers::pi_v<float> * 0.35f) * 60;
  for (WheelCollider* w : parts.wheels) EXPECT_NEAR(w->rpm(), rolling, rolling * 0.01f) << w->object().name();
}

TEST_F(Wheels, NegativeTorqueReversesAndPositiveSteerTurnsRight) {
  plane();
  const CarParts parts = car();
  Simulate(1);
  setWheels(parts, -300, 0);
  Simulate(2);
  EXPECT_LT(parts.car->transform().position().z, -2);
  EXPECT_LT(parts.wheels[0]->rpm(), 0);

  // The car is still rolling backwards here, so the four seconds cover stopping as well as the
  // turn. The upper bound of 180 below rules out a left turn read as, say, 350.
  setWheels(parts, 300, 0, 20);
  Simulate(4);
  const float heading = parts.car->transform().eulerAngles().y;
  EXPECT_GT(heading, 10);
  EXPECT_LT(heading, 180) << "turned right, towards +x";
}

TEST_F(Wheels, AHugeBrakeStopsTheCarFirmlyAndHoldsIt) {
  plane();
  const CarParts parts = car();
  Simulate(1);
  parts.body->setVelocity({0, 0, 15});
  SimulateSingleStep();
  setWheels(parts, 0, 90000);
  const float startZ = parts.car->transform().position().z;
  Simulate(3);
  EXPECT_LT(speed(parts), 0.01f) << "at rest, not bouncing on its springs";
  // From 15 m/s, stopping in 8 to 16 m means a mean deceleration of about 14 to 7 m/s², since
  // distance is v² / 2a.
  const float stoppingDistance = parts.car->transform().position().z - startZ;
  EXPECT_GT(stoppingDistance, 8) << "the tyres' grip, not the torque, limits the stop";
  EXPECT_LT(stoppingDistance, 16);
  EXPECT_LT(angleBetween(parts.car->transform().rotation(), Quat::identity()), 3.0f) << "no flip";
  const Vec3 stopped = parts.car->transform().position();
  // The brakes stay on, and the car must not creep from where it stopped.
  Simulate(2);
  EXPECT_LT(distance(parts.car->transform().position(), stopped), 0.01f);
}

TEST_F(Wheels, WheelRaysIgnoreTriggersAndTheirOwnCar) {
  plane(0, "Road");
  // The zone fills the space from the road up to 0.6 m, so the wheels stand inside it, and the
  // sensor below wraps the car itself. Either would be found before the road if triggers counted.
  box("Zone", {0, 0.3f, 0}, {10, 0.6f, 10}, 0, true);
  const CarParts parts = car({.position = {0, 0.2f, 0}});
  SceneObject& sensor = object("Sensor", {0, 0, 0}, parts.car);
  auto& volume = sensor.addComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {3, 3, 6};
  Simulate(2);
  for (WheelCollider* w : parts.wheels) {
    WheelCollider::WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_EQ(hit.collider->object().tag(), "Road");
  }
}

TEST_F(Wheels, TheGroundUnderEachWheelIsKnown) {
  plane(0, "Road");
  // Its top is 5 cm above the road and it covers x 0.25 to 1.25 and z -1.75 to -0.75, which puts
  // it under the last wheel alone.
  box("ParkingPlace", {0.75f, -0.45f, -1.25f}, {1, 1, 1});
  const CarParts parts = car();
  Simulate(2);
  std::vector<std::string> grounds;
  for (WheelCollider* w : parts.wheels) {
    WheelCollider::WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    grounds.push_back(hit.collider->object().tag());
  }
  EXPECT_EQ(grounds, (std::vector<std::string>{"Road", "Road", "Road", "ParkingPlace"}));
}

TEST_F(Wheels, AKinematicCarStaysPutAndItsWheelsStillFindTheGround) {
  plane();
  const CarParts parts = car({.position = {0, 0.1f, 0}});
  parts.body->setKinematic(true);
  setWheels(parts, 500, 0);
  Simulate(1);
  EXPECT_EQ(parts.car->transform().position(), Vec3(0, 0.1f, 0));
  for (WheelCollider* w : parts.wheels) EXPECT_TRUE(w->isGrounded());
  // The torque set earlier is still in place, so the car drives off without another call.
  parts.body->setKinematic(false);
  Simulate(2);
  EXPECT_GT(parts.car->transform().position().z, 1);
}

TEST_F(Wheels, WheelsInTheAirAreNotGrounded) {
  const CarParts parts = car({.position = {0, 20, 0}});
  SimulateSingleStep();
  for (WheelCollider* w : parts.wheels) {
    WheelCollider::WheelHit hit;
    EXPECT_FALSE(w->getGroundHit(hit));
    EXPECT_FALSE(w->isGrounded());
    // A failed query must also leave no collider in the result.
    EXPECT_EQ(hit.collider, nullptr);
  }
}

TEST_F(Wheels, AScaledCarRestsOnItsScaledWheels) {
  plane();
  CarPlan plan;
  const CarParts parts = car(plan);
  // Scaled after the car is built but before its first step. A 0.35 m wheel becomes 0.322 m, and
  // the car's origin must still settle close to the ground.
  parts.car->transform().setLocalScale({0.92f, 0.92f, 0.92f});
  Simulate(3);
  EXPECT_NEAR(parts.car->transform().position().y, 0.04f, 0.06f);
  for (WheelCollider* w : parts.wheels) EXPECT_TRUE(w->isGrounded());
}

/// A wheel's suspension ray as the visible wheel casts it: from its centre, down its -up, radius plus travel long.
struct SuspensionRay {
  Vec3 origin;
  Vec3 direction;
  float length;
};
// The centre is taken to world space, but the length is not multiplied by the transform's scale;
// the tests that use this keep their wheels unscaled.
SuspensionRay suspensionRay(const WheelCollider& w) {
  const Transform& t = w.transform();
  return {t.transformPoint(w.center), -t.up(), w.suspensionDistance + w.radius};
}

enum class Ground { Plane, Slope, TriggerOnThePlane, TriggerSlidingUnder };
class SuspensionReuse : public Wheels, public testing::WithParamInterface<Ground> {};

TEST_P(SuspensionReuse, TheSuspensionRayOfTheLastStepAnswersAsAWorldRayWould) {
  if (GetParam() == Ground::Slope) {
    // One quad rising 7 cm per metre along +z, under the whole drive.
    auto& mesh = object("Slope").addComponent<MeshCollider>();
    mesh.vertices = {{-60, -4.2f, -60}, {60, -4.2f, -60}, {60, 4.2f, 60}, {-60, 4.2f, 60}};
    // Two triangles share the diagonal from corner 0 to corner 2, both wound so that the cross
    // product of their edges points up.
    mesh.indices = {0, 2, 1, 0, 3, 2};
  } else {
    plane(0, "Road");
  }
  // A flat trigger on the road tells the two kinds of ray apart: wheels ignore triggers when they
  // look for ground, while a world ray reports them by default. The kept answer has to match the
  // world ray.
  if (GetParam() == Ground::TriggerOnThePlane) box("Zone", {0, 0.05f, 10}, {40, 0.1f, 60}, 0, true);
  // Moved by code between frames, in frames with and without a physics step.
  SceneObject* sliding =
      GetParam() == Ground::TriggerSlidingUnder ? &box("Sliding", {-4, 0.05f, 0}, {1, 0.1f, 8}, 0, true) : nullptr;
  const CarParts parts = car({.position = {0, 0.5f, 0}});
  Simulate(1);
  setWheels(parts, 300, 0, 8);
  int answered = 0;
  int asked = 0;
  for (int frame = 0; frame < 180; ++frame) {
    engine.tick();
    // Moved after the tick and before the questions, so an answer kept from the step must still
    // allow for where the trigger is now. It crosses from x = -4 to 4.95, passing under the car's
    // path.
    if (sliding) sliding->transform().setPosition({-4 + 0.05f * static_cast<float>(frame), 0.05f, 1});
    for (WheelCollider* w : parts.wheels) {
      const SuspensionRay ray = suspensionRay(*w);
      RaycastHit reused;
      RaycastHit cast;
      const std::optional<bool> answer = w->raycastAlongSuspension(ray.origin, ray.direction, ray.length, reused);
      const bool castHit = physics().raycast(ray.origin, ray.direction, ray.length, cast);
      ++asked;
      // No answer means the caller has to cast a ray itself, which is not a wrong answer. The
      // counts compared at the end show that it did not happen here.
      if (!answer) continue;
      ++answered;
      ASSERT_EQ(*answer, castHit) << "frame " << frame;
      // Both agree that nothing was hit, so there is no hit data to compare.
      if (!castHit) continue;
      EXPECT_EQ(reused.collider, cast.collider) << "frame " << frame;
      EXPECT_LT(distance(reused.point, cast.point), 1e-3f) << "frame " << frame;
      EXPECT_NEAR(reused.distance, cast.distance, 1e-3f);
      EXPECT_LT(distance(reused.normal, cast.normal), 1e-3f);
    }
  }
  EXPECT_GT(parts.car->transform().position().z, 3) << "the car drove";
  EXPECT_EQ(answered, asked) << "a car driving on its own reads every answer from its last step";
}

// GoogleTest accepts only letters, digits and underscores in these names, so they are spelled out
// without spaces.
std::string groundName(const testing::TestParamInfo<Ground>& info) {
  switch (info.param) {
    case Ground::Plane:
      return "Plane";
    case Ground::Slope:
      return "Slope";
    case Ground::TriggerOnThePlane:
      return "TriggerOnThePlane";
    case Ground::TriggerSlidingUnder:
      return "TriggerSlidingUnder";
  }
  return "Unknown";
}
INSTANTIATE_TEST_SUITE_P(Grounds, SuspensionReuse,
                         testing::Values(Ground::Plane, Ground::Slope, Ground::TriggerOnThePlane,
                                         Ground::TriggerSlidingUnder),
                         groundName);

TEST_F(Wheels, AWheelMovedByCodeOrAnotherRayIsLeftToAWorldRay) {
  plane(0, "Road");
  const CarParts parts = car({.position = {0, 0.1f, 0}});
  Simulate(1);
  WheelCollider& w = *parts.wheels[0];
  const SuspensionRay ray = suspensionRay(w);
  RaycastHit hit;
  // Shows first that the plain ray is answered, so the refusals below come from the one thing each
  // of them changes.
  ASSERT_TRUE(w.raycastAlongSuspension(ray.origin, ray.direction, ray.length, hit).has_value());
  EXPECT_FALSE(w.raycastAlongSuspension(ray.origin, ray.direction, ray.length * 2, hit).has_value()) << "longer";
  EXPECT_FALSE(w.raycastAlongSuspension(ray.origin, parts.car->transform().forward(), ray.length, hit).has_value())
      << "another direction";

  parts.car->transform().setPosition({0, 0.1f, 30});  // a teleport: until the next step nothing is known
  const SuspensionRay moved = suspensionRay(w);
  EXPECT_FALSE(w.raycastAlongSuspension(moved.origin, moved.direction, moved.length, hit).has_value());
  SimulateSingleStep();
  // The ray was taken before the step, and one step at the new place is enough for it to be
  // answered again.
  EXPECT_TRUE(w.raycastAlongSuspension(moved.origin, moved.direction, moved.length, hit).has_value());

  RaycastHit bare;
  SceneObject& holder = object("Loose wheel", {5, 0.4f, 0});
  WheelCollider& loose = holder.addComponent<WheelCollider>();
  // Steps do run for the loose wheel, so a refusal cannot be put down to its being new.
  Simulate(0.1);
  const SuspensionRay looseRay = suspensionRay(loose);
  EXPECT_FALSE(loose.raycastAlongSuspension(looseRay.origin, looseRay.direction, looseRay.length, bare).has_value())
      << "a wheel on no car has no suspension ray";
}

}  // namespace
}  // namespace vm
