/*
 * Checks ray queries against three boxes in a row, whose near faces lie at z = 2.5, 4.5 and 7.5.
 * Expected distances follow from those faces, and hits are matched by collider pointer. Gravity is
 * off so the crate stays in line when a test lets time pass.
 */
#include "physics_fixture.h"

namespace vm {
namespace {

/// Along +z from the origin: a trigger zone, a static wall and a dynamic crate.
class Raycasts : public PhysicsTest {
 protected:
  Raycasts() {
    physics().setGravity({0, 0, 0});
    zone = &box("Zone", {0, 0, 3}, {1, 1, 1}, 0, true);
    wall = &box("Wall", {0, 0, 5});
    crate = &box("Crate", {0, 0, 8}, {1, 1, 1}, 1);
  }
  static Collider* colliderOf(SceneObject* o) { return o->getComponent<BoxCollider>(); }

  SceneObject* zone = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* crate = nullptr;
};

TEST_F(Raycasts, TheFirstHitIsTheNearestAndTriggersAreFlaggedOrPassedThrough) {
  RaycastHit hit;
  // The direction has length 2, yet the distance must come back as 2.5 and not 1.25, so it is
  // measured in world units whatever the direction's length.
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 2}, 20, hit)) << "seen before any step";
  EXPECT_EQ(hit.collider, colliderOf(zone));
  EXPECT_TRUE(hit.isTrigger());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

  // The last argument leaves triggers out, so the ray passes the zone and reports the wall.
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20, hit, false));
  EXPECT_EQ(hit.collider, colliderOf(wall));
  EXPECT_FALSE(hit.isTrigger());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 2, hit)) << "short of the zone";
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, -1}, 20, hit)) << "nothing behind";
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, 20, hit)) << "no direction";
}

TEST_F(Raycasts, RaycastAllListsEveryColliderNearestFirst) {
  struct Case {
    float reach;
    std::vector<SceneObject*> expected;
  };
  for (const Case& c : {Case{20, {zone, wall, crate}}, Case{6, {zone, wall}}, Case{1, {}}}) {
    const std::vector<RaycastHit> hits = physics().raycastAll({0, 0, 0}, {0, 0, 1}, c.reach);
    // Must stop the test on a mismatch, since the loop below indexes the expected list by the
    // number of hits.
    ASSERT_EQ(hits.size(), c.expected.size()) << c.reach;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].collider, colliderOf(c.expected[i])) << c.reach << " #" << i;
      EXPECT_EQ(hits[i].isTrigger(), c.expected[i] == zone);
    }
  }
}

TEST_F(Raycasts, RaysFollowMovedAndCompoundColliders) {
  // The wall's near face goes to z = 9.5, behind the crate's at 7.5.
  wall->transform().setPosition({0, 0, 10});
  Simulate(0.05);
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20, hit, false));
  EXPECT_EQ(hit.collider, colliderOf(crate)) << "the wall moved behind the crate";

  SceneObject& car = object("Car", {5, 0, 0});
  car.addComponent<BoxCollider>();
  car.addComponent<RigidBody>();
  SceneObject& roof = object("Roof", {5, 2, 0}, &car);
  auto& roofCollider = roof.addComponent<BoxCollider>();
  // The roof's top is at 2 + 0.5 = 2.5. The roof has no rigid body of its own, so its collider
  // must name the car's.
  ASSERT_TRUE(physics().raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, &roofCollider);
  EXPECT_EQ(hit.collider->attachedRigidBody(), car.getComponent<RigidBody>());
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(Raycasts, ARayStartingInsideAColliderDoesNotHitIt) {
  RaycastHit hit;
  // The ray starts at the wall's centre; neither that wall nor its far face counts, leaving the
  // crate 2.5 m ahead.
  ASSERT_TRUE(physics().raycast({0, 0, 5}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider, colliderOf(crate));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace vm
