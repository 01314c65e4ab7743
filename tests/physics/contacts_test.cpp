/*
 * Checks when the physics world reports overlaps and collisions, and to whom. The tests place
 * objects that carry journals, let time pass through the fixture, then compare the journals' text,
 * so the order of events counts as well as their number. Gravity starts at zero to keep positions
 * simple arithmetic, and tests that need a fall switch it back on.
 */
#include "physics_fixture.h"
#include "platform/core/Describe.h"

namespace vm {

/// Deactivates `target` when its object enters any trigger.
class DeactivateOnEnter : public Component {
  VM_COMPONENT(DeactivateOnEnter)
 public:
  Ref<SceneObject> target;
  // Runs in the middle of event delivery, so a test can change the world while other events are
  // still due. A null target is skipped.
  void OnTriggerEnter(const Contact&) override {
    if (SceneObject* t = target.get()) t->setActive(false);
  }
};

VM_DEFINE_COMPONENT(DeactivateOnEnter)
void DeactivateOnEnter::describe(Describe<DeactivateOnEnter>&) {}

namespace {

using Strings = std::vector<std::string>;

class Contacts : public PhysicsTest {
 protected:
  Contacts() { physics().setGravity({0, 0, 0}); }

  /// A dynamic box tagged "Player" with a journal, moving at `velocity`.
  SceneObject& player(Vec3 position, Vec3 velocity = {}) {
    SceneObject& o = box("Player", position, {1, 1, 1}, 1);
    o.getComponent<RigidBody>()->setVelocity(velocity);
    o.addComponent<ContactJournal>();
    return o;
  }
  // Mass 0 adds no rigid body, so the trigger is static; it reaches 1 m from its centre along each
  // axis.
  SceneObject& trigger(const std::string& tag, Vec3 position) {
    SceneObject& o = box(tag, position, {2, 2, 2}, 0, true);
    o.addComponent<ContactJournal>();
    return o;
  }
  // The object must carry a journal, as the pointer is used unchecked.
  static const Strings& journal(SceneObject& o) { return o.getComponent<ContactJournal>()->events; }
};

TEST_F(Contacts, ADriveThroughATriggerBeginsAndEndsTheOverlapOnBothSides) {
  SceneObject& checkpoint = trigger("CheckPoint", {0, 0, 0});
  SceneObject& car = player({-5, 0, 0}, {5, 0, 0});
  // The car's front face meets the trigger at x = -1.5 after 0.7 s, and its rear face leaves at x
  // = 1.5 after 1.3 s, so 3 s covers both events.
  Simulate(3);
  EXPECT_EQ(journal(car), (Strings{"enter CheckPoint", "exit CheckPoint"}));
  EXPECT_EQ(journal(checkpoint), (Strings{"enter Player", "exit Player"}));
  EXPECT_EQ(car.getComponent<ContactJournal>()->others.front(), checkpoint.getComponent<BoxCollider>());
  EXPECT_NEAR(car.getComponent<RigidBody>()->velocity().x, 5, 1e-4f) << "a trigger does not push";
}

TEST_F(Contacts, ATriggerRidingOnACarBeginsTouchingWhenTheShapesMeetNotBefore) {
  // Loose broadphase bounds must not make an overlap begin early: the car's sensor,
  // 1 m long, creeps at 5 cm a step towards a 1 m box whose near face is at x = 2.
  box("Wall", {2.5f, 0, 0});
  SceneObject& car = object("Car", {0, 0, 0});
  car.setTag("Player");
  car.addComponent<RigidBody>().setKinematic(true);
  SceneObject& sensor = object("Sensor", {0, 0, 0}, &car);
  auto& volume = sensor.addComponent<BoxCollider>();
  volume.isTrigger = true;
  auto& seen = car.addComponent<ContactJournal>();
  float touchedAt = -1;
  // The touch is due at step 30, where x is 1.5. The loop ends at the first event, and touchedAt
  // stays -1 if 40 steps bring none.
  for (int step = 1; step <= 40 && touchedAt < 0; ++step) {
    car.transform().setPosition({0.05f * static_cast<float>(step), 0, 0});
    SimulateSingleStep();
    if (!seen.events.empty()) touchedAt = car.transform().position().x;
  }
  EXPECT_EQ(seen.events, (Strings{"enter Wall"}));
  EXPECT_NEAR(touchedAt, 1.5f, 0.051f) << "the sensor's front face (x + 0.5) reaches the wall at x = 2";
}

TEST_F(Contacts, EventsReachTheColliderObjectAndItsBodysObject) {
  trigger("CheckPoint", {0, 0, 0});
  SceneObject& car = object("Car", {-5, 0, 0});
  car.setTag("Player");
  auto& body = car.addComponent<RigidBody>();
  auto& carJournal = car.addComponent<ContactJournal>();
  SceneObject& bumper = object("Bumper", {-5, 0, 0}, &car);
  bumper.addComponent<BoxCollider>();
  auto& bumperJournal = bumper.addComponent<ContactJournal>();
  body.setVelocity({5, 0, 0});
  // The bumper gets from -5 to 1, short of the 1.5 where it would leave the trigger, so no exit is
  // written yet.
  Simulate(1.2);
  EXPECT_EQ(carJournal.events, Strings{"enter CheckPoint"});
  EXPECT_EQ(bumperJournal.events, Strings{"enter CheckPoint"});
}

TEST_F(Contacts, ACollisionBeginsOnceAndCarriesTheOthersTag) {
  physics().setGravity({0, -9.81f, 0});
  SceneObject& ground = plane(0, "Obstacle");
  auto& groundJournal = ground.addComponent<ContactJournal>();
  SceneObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1}, 5);
  auto& crateJournal = crate.addComponent<ContactJournal>();
  // The crate lands after about 0.7 s; the remaining time shows that resting on the ground does
  // not report the hit again.
  Simulate(3);
  EXPECT_EQ(crateJournal.events, Strings{"hit Obstacle"});
  EXPECT_EQ(groundJournal.events, Strings{"hit Crate"});
}

TEST_F(Contacts, KinematicBodiesTouchTriggersAndDynamicBodiesButNotStaticOnes) {
  trigger("CheckPoint", {0, 0, 0});
  SceneObject& wall = box("Wall", {0, 0, 4});
  SceneObject& crate = box("Crate", {0, 0, -4}, {1, 1, 1}, 1);
  SceneObject& mover = box("Mover", {0, 0, 8}, {1, 1, 1}, 1);
  mover.getComponent<RigidBody>()->setKinematic(true);
  auto& journal = mover.addComponent<ContactJournal>();
  // Going down z, the mover passes through the static wall at 4 without an event, overlaps the
  // trigger from 1.5 to -1.5, and meets the crate's near face at z = -3. The last half metre is
  // the push.
  for (float z = 8; z >= -3.5f; z -= 0.1f) {
    mover.transform().setPosition({0, 0, z});
    engine.tick();
  }
  EXPECT_EQ(journal.events, (Strings{"enter CheckPoint", "exit CheckPoint", "hit Crate"}));
  EXPECT_LT(crate.getComponent<RigidBody>()->velocity().z, -0.1f) << "the kinematic body pushed the crate";
  EXPECT_EQ(wall.transform().position(), Vec3(0, 0, 4));
}

TEST_F(Contacts, ACollidersLeavingTheWorldEndsItsOverlapsAtOnce) {
  SceneObject& checkpoint = trigger("CheckPoint", {0, 0, 0});
  SceneObject& car = player({0, 0, 0});
  Simulate(0.1);
  ASSERT_EQ(journal(checkpoint), Strings{"enter Player"});

  // The exit is expected without a step in between, so leaving the world must deliver it directly.
  car.setActive(false);
  EXPECT_EQ(journal(checkpoint), (Strings{"enter Player", "exit Player"}));
  EXPECT_EQ(journal(car), Strings{"enter CheckPoint"}) << "an inactive object hears nothing";
  car.setActive(true);
  Simulate(0.1);
  EXPECT_EQ(journal(checkpoint), (Strings{"enter Player", "exit Player", "enter Player"}));

  // Only the collider goes, not its object, so both sides hear the exit this time.
  checkpoint.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(journal(car), (Strings{"enter CheckPoint", "enter CheckPoint", "exit CheckPoint"}));
  EXPECT_EQ(journal(checkpoint).back(), "exit Player") << "its object is still active";

  checkpoint.getComponent<BoxCollider>()->setEnabled(true);
  Simulate(0.1);
  engine.destroy(checkpoint);
  EXPECT_EQ(journal(car).back(), "exit CheckPoint");
  Simulate(0.1);
  // Enter, enter, exit, enter, exit: the car missed its first exit while inactive, and the
  // destroyed trigger adds nothing later.
  EXPECT_EQ(journal(car).size(), 5u);
}

TEST_F(Contacts, AHandlerThatDeactivatesATriggerDuringDeliveryGetsConsistentEvents) {
  struct Case {
    bool deactivateEntered;
    Strings expected;
  };
  // The car overlaps both triggers from the first step. Switching off A must give its exit before
  // B's enter; switching off B while A's enter is delivered must drop B's enter on both sides.
  for (const Case& c : {Case{true, {"enter A", "exit A", "enter B"}}, Case{false, {"enter A"}}}) {
    SceneObject& a = trigger("A", {0, 0, 0});
    SceneObject& b = trigger("B", {0.5f, 0, 0});
    SceneObject& car = player({0.2f, 0, 0});
    car.addComponent<DeactivateOnEnter>().target = c.deactivateEntered ? &a : &b;
    Simulate(0.1);
    EXPECT_EQ(journal(car), c.expected);
    EXPECT_EQ(journal(b).empty(), !c.deactivateEntered) << "B hears of the car only if it stays";
    // Clears the scene so that the next case's car meets only its own two triggers.
    for (SceneObject* o : {&a, &b, &car}) engine.destroy(*o);
    engine.tick();
  }
}

TEST_F(Contacts, CollidersOfOneBodyAndStaticPairsNeverTouch) {
  SceneObject& car = box("Car", {0, 0, 0}, {1, 1, 1}, 1);
  auto& journal = car.addComponent<ContactJournal>();
  SceneObject& sensor = object("Sensor", {0, 0, 0}, &car);
  auto& volume = sensor.addComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {3, 3, 3};
  SceneObject& zone = trigger("Zone", {10, 0, 0});
  box("Pillar", {10, 0, 0});
  Simulate(0.5);
  EXPECT_TRUE(journal.events.empty());
  // The local variable hides the fixture's helper of the same name, hence the explicit this.
  EXPECT_TRUE(this->journal(zone).empty());
}

TEST_F(Contacts, TurningAColliderIntoATriggerIsNoticed) {
  physics().setGravity({0, -9.81f, 0});
  SceneObject& floor = box("Floor", {0, 0, 0}, {4, 1, 4});
  SceneObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1}, 1);
  auto& journal = crate.addComponent<ContactJournal>();
  Simulate(1);
  ASSERT_EQ(journal.events, Strings{"hit Floor"});
  EXPECT_NEAR(crate.transform().position().y, 1, 0.05f);
  // The flag is simply assigned, so the world has to notice the change by itself. Half a second of
  // free fall takes the crate from y = 1 to about -0.23, where it still overlaps the floor, so no
  // exit follows.
  floor.getComponent<BoxCollider>()->isTrigger = true;
  Simulate(0.5);
  EXPECT_EQ(journal.events, (Strings{"hit Floor", "enter Floor"}));
  EXPECT_LT(crate.transform().position().y, 0.5f) << "it falls through";
}

}  // namespace
}  // namespace vm
