/*
 * Feeds hand-made contacts straight into a car's collision component and checks which events come
 * out and what state the body is left in. Each test builds a one-car scene, whose listeners count
 * crashes and checkpoints. No real touch between bodies is needed, so a test can choose the
 * contact's tag and the course settings and read the effect at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "vehicles/CarCollision.h"

namespace vm {
namespace {

/// A car's collision on its own, without a level controller: what it tells whoever listens.
struct LoneCar {
  Program engine;
  CarCollision* collision = nullptr;
  RigidBody* body = nullptr;
  int crashes = 0;
  int checkpoints = 0;

  LoneCar() {
    engine.registerScene("Car", [this](Scene& s) {
      SceneObject& car = s.createObject("Car");
      car.addComponent<BoxCollider>();
      body = &car.addComponent<RigidBody>();
      collision = &car.addComponent<CarCollision>();
    });
    engine.loadScene("Car");
    // The scene's builder runs in this tick, not in loadScene, so the component pointers are null
    // until here and the listeners must be added afterwards.
    engine.tick();
    collision->onCrashed.addListener([this] { ++crashes; });
    collision->onCheckpointEntered.addListener([this] { ++checkpoints; });
  }

  // The contact points at the caller's string, which must outlive its use; the tests therefore
  // pass named locals.
  static Contact touching(const std::string& tag) {
    Contact c;
    c.otherTag = &tag;
    return c;
  }
};

TEST(CarCollisionEvents, ObstaclesAndTrafficCrashWhileTheCourseCountsCrashes) {
  LoneCar car;
  const std::string wall = "Obstacle", traffic = "AICar", ground = "Untagged";
  car.collision->OnCollisionEnter(LoneCar::touching(ground));
  EXPECT_EQ(car.crashes, 0);
  EXPECT_FALSE(car.body->isKinematic());

  EXPECT_EQ(car.collision->crashedInto, "");
  car.collision->OnCollisionEnter(LoneCar::touching(wall));
  EXPECT_EQ(car.crashes, 1);
  EXPECT_TRUE(car.body->isKinematic()) << "a crashed car is held where it is";
  EXPECT_EQ(car.collision->crashedInto, "Obstacle");
  car.collision->OnCollisionEnter(LoneCar::touching(traffic));
  EXPECT_EQ(car.crashes, 2);
  EXPECT_EQ(car.collision->crashedInto, "AICar") << "the notice names what was hit last";

  // The earlier crashes left the body kinematic. Releasing it first lets the last check show that
  // an ignored touch doesn't freeze it again.
  car.body->setKinematic(false);
  car.collision->setCourse({.running = true, .routeComplete = false, .crashes = false});
  car.collision->OnCollisionEnter(LoneCar::touching(wall));
  EXPECT_EQ(car.crashes, 2) << "a course without crashes ignores the touch";
  EXPECT_FALSE(car.body->isKinematic());
}

TEST(CarCollisionEvents, OnlyTheTaggedCheckpointIsReported) {
  LoneCar car;
  const std::string next = "CheckPoint", ahead = "Untagged";
  car.collision->OnTriggerEnter(LoneCar::touching(ahead));
  EXPECT_EQ(car.checkpoints, 0);
  car.collision->OnTriggerEnter(LoneCar::touching(next));
  EXPECT_EQ(car.checkpoints, 1);
}

}  // namespace
}  // namespace vm
