/*
 * Drives a complete car with physics through the engine's input and checks the resulting motion,
 * gears and engine state. The fixture leaves the engine off and the car settled on its springs, so
 * a test must toggle the engine before throttle has an effect. Each drive call holds the pedals
 * and steering for a stretch of simulated time, after which position and speed are read. Limits
 * are wide ranges because the results come from simulation, not from a formula.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "driving_fixture.h"
#include "platform/physics/WheelCollider.h"

namespace vm {
namespace {

using Driving = DrivingTest;

// With the car facing +x, forward travel shows up in x and any sideways drift in z.
class DrivingEast : public DrivingTest {
 protected:
  DrivingEast() : DrivingTest(90) {}
};

TEST_F(DrivingEast, NothingMovesBeforeTheEngineStartsThenThrottleDrivesAlongTheHeading) {
  const Vec3 parked = car().position();
  drive(1, 0, 1, 2);
  EXPECT_LT(distance(car().position(), parked), 0.01f);
  EXPECT_FALSE(controller().engineRunning());
  EXPECT_EQ(controller().engineRpm(), 0);

  controller().ToggleEngine();
  drive(1, 0, 0, 3);
  EXPECT_GT(car().position().x - parked.x, 10) << "heading 90 faces +x";
  EXPECT_NEAR(car().position().z, parked.z, 0.1f);
  EXPECT_GT(speedKmh(), 30);
  EXPECT_GT(controller().engineRpm(), 1000);
}

TEST_F(Driving, TheCarAcceleratesThroughItsGearsAndTopsOutLikeASmallCar) {
  controller().ToggleEngine();
  drive(1, 0, 0, 5);
  const float after5s = speedKmh();
  EXPECT_GT(after5s, 45);
  EXPECT_LT(after5s, 100);
  drive(1, 0, 0, 40);
  EXPECT_EQ(controller().gear(), 4);
  EXPECT_GT(speedKmh(), 100);
  EXPECT_LT(speedKmh(), 150);
  EXPECT_NEAR(car().position().x, 0, 0.5f) << "straight on";
}

TEST_F(Driving, TheBrakeStopsTheCarAndItThenStaysStill) {
  // In semi-automatic mode the brake held at a standstill doesn't select reverse. Without this
  // line the four seconds of braking could end with the car backing up.
  controller().semiAutomatic = true;
  controller().ToggleEngine();
  drive(1, 0, 0, 4);
  ASSERT_GT(speedKmh(), 40);
  const float from = car().position().z;
  drive(0, 1, 0, 4);
  EXPECT_LT(std::abs(speedKmh()), 0.5f);
  EXPECT_LT(car().position().z - from, 20);
  const Vec3 stopped = car().position();
  drive(0, 0, 0, 2);
  EXPECT_LT(distance(car().position(), stopped), 0.02f);
}

TEST_F(Driving, RequestGearReverseTakesAMomentThenThrottleBacksTheCarUp) {
  controller().semiAutomatic = true;
  controller().inNeutral = true;
  controller().ToggleEngine();
  controller().RequestGear(-1);
  // Neutral is left as soon as the gear is requested, while the gear itself changes only some
  // frames later.
  EXPECT_FALSE(controller().inNeutral);
  engine.tick();
  EXPECT_EQ(controller().gear(), 0) << "the change takes frames";
  drive(1, 0, 0, 3);
  EXPECT_EQ(controller().gear(), -1);
  EXPECT_LT(car().position().z, -3);
  EXPECT_LT(speedKmh(), -5);

  controller().RequestGear(0);
  // The car is still rolling backwards, so these six seconds cover the gear change, the stop and
  // the run up to speed.
  drive(1, 0, 0, 6);
  EXPECT_GT(speedKmh(), 20);
}

TEST_F(Driving, WithoutSemiAutomaticTheBrakeAtAStandstillReverses) {
  controller().ToggleEngine();
  // Only the brake is pressed: from rest it acts as the reverse throttle, so z falls below its
  // start.
  drive(0, 1, 0, 3);
  EXPECT_EQ(controller().gear(), -1);
  EXPECT_LT(car().position().z, -2);
  drive(1, 0, 0, 4);
  EXPECT_GE(controller().gear(), 0);
  EXPECT_GT(speedKmh(), 5);
}

TEST_F(Driving, NeitherDisabledInputNorNeutralMovesTheCar) {
  struct Case {
    bool inputEnabled;
    bool inNeutral;
  };
  // Each case blocks the car in one way only: first input off while in gear, then input on while
  // in neutral.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    // ToggleEngine would stop a running engine, so the second case must not call it again blindly.
    if (!controller().engineRunning()) controller().ToggleEngine();
    controller().inputEnabled = c.inputEnabled;
    controller().inNeutral = c.inNeutral;
    const Vec3 before = car().position();
    drive(1, 0, 1, 2);
    EXPECT_LT(distance(car().position(), before), 0.02f) << c.inputEnabled << c.inNeutral;
    // Both flags go back to normal so that the drive after the loop proves the car can still move.
    controller().inputEnabled = true;
    controller().inNeutral = false;
  }
  drive(1, 0, 0, 2);
  EXPECT_GT(speedKmh(), 10);
  controller().inputEnabled = false;
  const float moving = speedKmh();
  drive(1, 0, 0, 1);
  EXPECT_LT(speedKmh(), moving) << "input off mid-drive: the car only coasts";
}

TEST_F(Driving, AKinematicBodyFreezesTheCar) {
  controller().ToggleEngine();
  drive(1, 0, 0, 2);
  parts.body->setKinematic(true);
  const Vec3 frozen = car().position();
  drive(1, 0, 0, 2);
  EXPECT_EQ(car().position(), frozen);
}

TEST_F(Driving, SteeringRightTurnsRightAndLeftTurnsLeft) {
  struct Case {
    float steer;
    float minHeading;
    float maxHeading;
  };
  // Headings are read as 0 to 360, so a left turn of 30 degrees reads 330. Both ranges leave out
  // the 30 degrees on either side of straight ahead, so a car that barely turns fails.
  for (const Case& c : {Case{1, 30, 180}, Case{-1, 180, 330}}) {
    // The second case must not inherit the first one's pose or motion. The height is kept so the
    // car stays settled on its springs.
    car().setPositionAndRotation({0, car().position().y, 0}, Quat::identity());
    parts.body->setVelocity({});
    parts.body->setAngularVelocity({});
    if (!controller().engineRunning()) controller().ToggleEngine();
    drive(0.5f, 0, c.steer, 4);
    const float heading = car().eulerAngles().y;
    EXPECT_GT(heading, c.minHeading) << c.steer;
    EXPECT_LT(heading, c.maxHeading) << c.steer;
    // A slight roll to one side may read as 359; the remainder turns that into -1 before the size
    // is compared.
    EXPECT_LT(std::abs(std::remainder(car().eulerAngles().z, 360.0f)), 10) << "no roll-over";
  }
}

TEST_F(Driving, TheCarsSoundsLiveUnderOneChildObject) {
  SceneObject* sounds = controller().audioSources();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->name(), "All Audio Sources");
  EXPECT_EQ(sounds->parent(), parts.car);
  EXPECT_EQ(engine.find("All Audio Sources"), sounds);

  // A car that brings its own container keeps it.
  SceneObject& other = engine.createObject("Other");
  // The container has to exist before the controller is added for it to be adopted; the child
  // count of one then shows that no second was made.
  SceneObject& own = engine.createObject("All Audio Sources", &other);
  EXPECT_EQ(other.addComponent<VehicleController>().audioSources(), &own);
  EXPECT_EQ(other.children().size(), 1u);
}

TEST_F(Driving, ButtonsReachTheEngineAndTheGearboxByName) {
  ASSERT_TRUE(controller().call("ToggleEngine"));
  EXPECT_TRUE(controller().engineRunning());
  std::string error;
  ASSERT_TRUE(controller().call("RequestGear", nlohmann::json::array({-1}), &error)) << error;
  // The gear change isn't immediate, so half a second passes before the gear is read.
  engine.runFor(0.5);
  EXPECT_EQ(controller().gear(), -1);
}

}  // namespace
}  // namespace vm
