#include <gtest/gtest.h>

#include <string>

#include "ai_world.h"
#include "platform/physics/BoxCollider.h"
#include "platform/program/Program.h"
#include "support/ScriptFields.h"
#include "vehicles/StartCar.h"

namespace vm {
namespace {

/// An AI car standing on the ground (its top speed 0 keeps it braked in place)
/// and two kinematic boxes, tagged as the player's car and as another AI car,
/// parked away from it; a test moves them into and out of the car's trigger
/// volume or a StartCar volume.
class AITriggers : public testing::Test {
 protected:
  void SetUp() override {
    engine_.registerScene("T", [this](Scene& s) {
      addGround(s);
      TrafficCarPlan plan;
      plan.topSpeed = 0;
      plan.route = &addRoute(s, "Route", {{0, 0, 100}});
      car_ = addTrafficCar(s, plan);
      player_ = &intruder(s, "PlayerBox", "Player", {20, 1, 0});
      other_ = &intruder(s, "OtherBox", "AICar", {-20, 1, 0});

      SceneObject& volume = s.createObject("Wake");
      volume.transform().setPosition({0, 1, -30});
      auto& box = volume.addComponent<BoxCollider>();
      box.size = {4, 2, 4};
      box.isTrigger = true;
      wake_ = &volume.addComponent<StartCar>();
      wake_->AICar = car_.driver;
    });
    engine_.loadScene("T");
    engine_.runFor(1);  // the car settles on its springs
  }

  static SceneObject& intruder(Scene& s, const std::string& name, const std::string& tag, Vec3 at) {
    SceneObject& o = s.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = {1, 1, 1};
    o.addComponent<RigidBody>().setKinematic(true);
    return o;
  }

  /// Moves `box` into the AI car's trigger volume (or out to `away`) and lets physics see it.
  void moveInto(SceneObject& box) { moveTo(box, car_.trigger->transform().position()); }
  void moveTo(SceneObject& box, Vec3 at) {
    box.transform().setPosition(at);
    engine_.run(3);
  }

  Program engine_;
  TrafficCarParts car_;
  SceneObject* player_ = nullptr;
  SceneObject* other_ = nullptr;
  StartCar* wake_ = nullptr;
};

TEST_F(AITriggers, ACarInTheVolumeHoldsItAndTheFirstToLeaveReleasesIt) {
  ASSERT_TRUE(car_.driver->isRunnable());
  moveInto(*player_);
  EXPECT_FALSE(car_.driver->isRunnable());
  EXPECT_TRUE(wheelsAre(car_, AICarDriving::kFullBrakeTorque, 0));

  moveInto(*other_);
  EXPECT_FALSE(car_.driver->isRunnable());

  moveTo(*player_, {20, 1, 0});
  EXPECT_TRUE(car_.driver->isRunnable()) << "released although the other car is still inside";
}

TEST_F(AITriggers, AnUntaggedBodyInTheVolumeChangesNothing) {
  player_->setTag("Untagged");
  moveInto(*player_);
  EXPECT_TRUE(car_.driver->isRunnable());
}

TEST_F(AITriggers, DuringARewindEnteringAndLeavingChangeNothing) {
  test::setScriptField(*car_.driver, "isRewinding", true);
  moveInto(*player_);
  EXPECT_TRUE(car_.driver->isRunnable());

  test::setScriptField(*car_.driver, "IsRunnable", false);
  moveTo(*player_, {20, 1, 0});
  EXPECT_FALSE(car_.driver->isRunnable());
}

TEST_F(AITriggers, ThePlayersCarInAStartCarVolumeWakesItsCarWithAFreshCheckPerEntry) {
  test::setScriptField(*car_.driver, "IsRunnable", false);
  car_.driver->stopRoutine("AccidentCheck");
  moveTo(*other_, {0, 1, -30});
  EXPECT_FALSE(car_.driver->isRunnable()) << "only the player's car wakes it";

  moveTo(*player_, {0, 1, -30});
  EXPECT_TRUE(car_.driver->isRunnable());
  EXPECT_EQ(car_.driver->runningRoutines("AccidentCheck"), 1u);

  moveTo(*player_, {20, 1, 0});
  moveTo(*player_, {0, 1, -30});
  EXPECT_EQ(car_.driver->runningRoutines("AccidentCheck"), 2u);
}

}  // namespace
}  // namespace vm
