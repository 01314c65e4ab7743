/*
 * Checks when a car's recorder starts, what StopCar does to the body, and where the counter ends,
 * for a car tagged as the player's and for an AI car. The rig builds a one-car scene, and the
 * tests read the recording state through the engine that owns it. That state belongs to the
 * engine, so a second engine starts empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "rewind/TimeKeeper.h"

namespace vm {
namespace {

/// A car tagged `tag` with a TimeKeeper, started.
struct KeeperRig {
  // The scene builder fills the pointers during loadScene. It captures `this`, so a rig must stay
  // where it was built.
  explicit KeeperRig(const std::string& tag) {
    engine.registerScene("K", [this, tag](Scene& s) {
      car = &s.createObject("Car");
      car->setTag(tag);
      car->addComponent<BoxCollider>();
      body = &car->addComponent<RigidBody>();
      keeper = &car->addComponent<TimeKeeper>();
    });
    engine.loadScene("K");
    engine.tick();
  }
  Program engine;
  SceneObject* car = nullptr;
  RigidBody* body = nullptr;
  TimeKeeper* keeper = nullptr;
};

TEST(TimeKeeper, ThePlayersCarWaitsForTheEngineStartAndStopCarLeavesItAlone) {
  KeeperRig rig("Player");
  TimeKeeperState& s = TimeKeeper::state(rig.engine);
  EXPECT_FALSE(s.isRecording);
  EXPECT_EQ(s.transformVal.get(), rig.car);
  EXPECT_EQ(s.rb.get(), rig.body);
  rig.engine.run(5);
  EXPECT_EQ(s.samples.size(), 0u);
  TimeKeeper::StopCar(rig.engine);
  EXPECT_FALSE(rig.body->isKinematic());
}

TEST(TimeKeeper, AnAICarRecordsFromItsStartAndStopCarFreezesIt) {
  KeeperRig rig("AICar");
  TimeKeeperState& s = TimeKeeper::state(rig.engine);
  EXPECT_TRUE(s.isRecording);
  EXPECT_EQ(s.samples.size(), 1u);
  TimeKeeper::StopCar(rig.engine);
  EXPECT_TRUE(rig.body->isKinematic());
}

TEST(TimeKeeper, TheCounterStopsAtTheFirstValueOfTheTimeLimitOrMore) {
  KeeperRig rig("AICar");
  rig.engine.run(400);
  EXPECT_GE(rig.keeper->counter(), 3.0f);
  // The allowed range is one 1/60 step wide: the counter may pass 3 by less than a step.
  EXPECT_LT(rig.keeper->counter(), 3.0f + 1.0f / 60);
  EXPECT_EQ(TimeKeeper::state(rig.engine).samples.size(), 199u) << "the counter bounds nothing else";
}

TEST(TimeKeeper, EachEngineIsAFreshRun) {
  KeeperRig first("AICar");
  first.engine.run(20);
  Program second;
  EXPECT_EQ(TimeKeeper::state(second).indexVal, 0);
  EXPECT_EQ(TimeKeeper::state(second).samples.size(), 0u);
  EXPECT_FALSE(TimeKeeper::state(second).isRecording);
}

}  // namespace
}  // namespace vm
