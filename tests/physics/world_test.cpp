/*
 * Checks the basic rules of the physics world: resting contact, fixed steps, gravity, kinematic
 * and teleported bodies, compound bodies, collider registration and repeatable results. The tests
 * work on the plain fixture with its default gravity unless they change it, and read results back
 * from transforms, velocities or the world's own counts. The last one builds its own engines,
 * because it compares whole runs.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

using World = PhysicsTest;

/// A flat square of two triangles, `half` metres from the middle to each edge.
void makeSquare(MeshCollider& mesh, float half) {
  // The cross products of these triangles' edges point down, yet the crate in the test below must
  // come to rest on top of them.
  mesh.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
}

TEST_F(World, ABoxFallsAndRestsOnEveryKindOfGround) {
  enum class Ground { Plane, Mesh, Box };
  for (Ground kind : {Ground::Plane, Ground::Mesh, Ground::Box}) {
    Engine& e = engine;
    SceneObject& ground = object("Ground", {0, 1, 0});
    if (kind == Ground::Plane) ground.addComponent<PlaneCollider>();
    if (kind == Ground::Mesh) makeSquare(ground.addComponent<MeshCollider>(), 20);
    if (kind == Ground::Box) {
      // The box is 1 m high, so lowering its centre to 0.5 puts its top at y = 1 like the other
      // two grounds. The crate then rests at 1.5 in all three rounds.
      ground.transform().setPosition({0, 0.5f, 0});
      ground.addComponent<BoxCollider>().size = {40, 1, 40};
    }
    SceneObject& crate = box("Crate", {0, 6, 0}, {1, 1, 1}, 10);
    Simulate(3);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f) << static_cast<int>(kind);
    EXPECT_LT(crate.getComponent<RigidBody>()->velocity().length(), 0.05f) << static_cast<int>(kind);
    // Both objects go before the next round, or the next crate could land on the old ground.
    e.destroy(ground);
    e.destroy(crate);
    e.tick();
  }
}

TEST_F(World, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  SceneObject& crate = box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
  const auto before = physics().steps();
  Simulate(1);
  // One second divided by 0.02 s gives exactly 50. At time scale 0 the count must stay there
  // although frames keep running.
  EXPECT_EQ(physics().steps() - before, 50u) << "0.02 s steps over one second";
  engine.time().setTimeScale(0);
  const Vec3 frozen = crate.transform().position();
  Simulate(1);
  EXPECT_EQ(physics().steps() - before, 50u);
  EXPECT_EQ(crate.transform().position(), frozen);
  engine.time().setTimeScale(1);
  Simulate(0.5);
  EXPECT_LT(crate.transform().position().y, frozen.y);
}

TEST_F(World, GravityCanBeChanged) {
  EXPECT_EQ(physics().gravity(), Vec3(0, -9.81f, 0));
  physics().setGravity({0, 0, 0});
  SceneObject& crate = box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
  crate.getComponent<RigidBody>()->setVelocity({1, 0, 0});
  Simulate(1);
  // 1 m/s for one second gives x = 1, and an unchanged y shows that the default gravity is really
  // gone.
  EXPECT_NEAR(crate.transform().position().x, 1.0f, 0.02f);
  EXPECT_NEAR(crate.transform().position().y, 10.0f, 1e-4f);
}

TEST_F(World, AKinematicBodyStaysWhereCodePutsItAndKeepsItsVelocityForLater) {
  plane();
  SceneObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1}, 1);
  RigidBody& body = *crate.getComponent<RigidBody>();
  body.setKinematic(true);
  body.setVelocity({3, 0, 0});
  Simulate(1);
  EXPECT_EQ(crate.transform().position(), Vec3(0, 5, 0));
  EXPECT_EQ(body.velocity(), Vec3(3, 0, 0)) << "held while kinematic";

  crate.transform().setPosition({2, 5, 0});
  Simulate(0.1);
  EXPECT_EQ(crate.transform().position(), Vec3(2, 5, 0));

  // From x = 2, the held 3 m/s adds about 1.5 m in half a second, which gets past the 3.0 checked
  // below. A lost velocity would leave the crate at 2.
  body.setKinematic(false);
  Simulate(0.5);
  EXPECT_GT(crate.transform().position().x, 3.0f) << "the held velocity applies once dynamic";
  EXPECT_LT(crate.transform().position().y, 5.0f);
}

TEST_F(World, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  physics().setGravity({0, 0, 0});
  SceneObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1}, 1);
  RigidBody& body = *crate.getComponent<RigidBody>();
  body.setVelocity({0, 0, 2});
  Simulate(0.5);
  // Velocity is kept in world axes: after the quarter turn the crate still moves along z, 2 * 0.5
  // = 1 m, and x stays at 10.
  crate.transform().setPositionAndRotation({10, 3, 0}, Quat::euler(0, 90, 0));
  Simulate(0.5);
  EXPECT_NEAR(crate.transform().position().x, 10, 1e-3f);
  EXPECT_NEAR(crate.transform().position().z, 1, 0.02f);
  EXPECT_NEAR(crate.transform().eulerAngles().y, 90, 0.01f);
}

TEST_F(World, ChildCollidersFormOneBodyWithTheirCentreOfMass) {
  physics().setGravity({0, 0, 0});
  SceneObject& car = object("Car", {0, 0, 0});
  car.addComponent<BoxCollider>().center = {0, 0, 1};
  object("Nose", {0, 0, 3}, &car).addComponent<BoxCollider>();
  RigidBody& body = car.addComponent<RigidBody>();
  SimulateSingleStep();
  EXPECT_EQ(physics().counts().bodies, 1u);
  // The boxes' centres lie at z = 1 and z = 3, and equal sizes weigh the same, so the middle is 2.
  EXPECT_NEAR(body.centerOfMass().z, 2, 1e-4f) << "halfway between two equal boxes";

  body.setCenterOfMass({0, -1, 0});
  // The point is given in world space, hence the conversion. It matches the centre of mass set
  // just above, so the force has no lever arm.
  body.addForceAtPosition({0, 0, 10}, car.transform().transformPoint({0, -1, 0}));
  SimulateSingleStep();
  EXPECT_NEAR(body.angularVelocity().length(), 0, 1e-5f) << "a push through the centre of mass turns nothing";
  EXPECT_GT(body.velocity().z, 0);
}

TEST_F(World, ReenablingAColliderRegistersItOnce) {
  SceneObject& crate = box("Crate", {0, 0, 0});
  auto* collider = crate.getComponent<BoxCollider>();
  collider->setEnabled(false);
  // Read without a step in between, so the count must follow the switch at once.
  EXPECT_EQ(physics().counts().colliders, 0u);
  collider->setEnabled(true);
  EXPECT_EQ(physics().counts().colliders, 1u);
  crate.setActive(false);
  EXPECT_EQ(physics().counts().colliders, 0u);
}

TEST_F(World, ABadMeshIsLeftOutWithAWarning) {
  auto log = std::make_shared<CaptureLogSink>();
  engine.log().addSink(log);
  auto& mesh = object("Ramp").addComponent<MeshCollider>();
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Three vertices allow indices 0 to 2, so 7 makes the whole mesh unusable.
  mesh.indices = {0, 1, 7};
  SimulateSingleStep();
  RaycastHit hit;
  // The ray goes down through the inside of the triangle the vertices would form, so a miss means
  // the mesh is not there at all.
  EXPECT_FALSE(physics().raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, hit));
  const auto lines = log->lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_EQ(lines[0].text,
            "collider MeshCollider of Ramp takes no part in physics: it has an index outside its 3 vertices");
}

TEST_F(World, TwoEqualRunsEndInTheSameState) {
  auto run = [] {
    Program e;
    e.registerScene("S", [](Scene& s) {
      s.createObject("Ground").addComponent<PlaneCollider>();
      for (int i = 0; i < 6; ++i) {
        SceneObject& o = s.createObject("Ball");
        // Neighbours are 0.3 m apart sideways and 1.1 m in height, with growing tilts, so the
        // balls can knock into each other on landing and small differences would spread.
        o.transform().setPositionAndRotation({0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0},
                                             Quat::euler(10.0f * static_cast<float>(i), 0, 0));
        o.addComponent<SphereCollider>();
        o.addComponent<RigidBody>();
      }
    });
    e.loadScene("S");
    e.runFor(4);
    // Positions are copied out because the engine and its objects end with this function.
    std::vector<Vec3> poses;
    for (SceneObject* o : e.findAllWithTag("Untagged")) poses.push_back(o->transform().position());
    return poses;
  };
  const auto first = run();
  // Six balls and the ground, none of them given a tag.
  EXPECT_EQ(first.size(), 7u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace vm
