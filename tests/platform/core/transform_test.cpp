/*
 * Checks Euler angles and quaternions, world and local values through a parent, poses worked out
 * late through DeferredPose, and the order of hierarchy walks. Positions and angles are compared
 * within a tolerance, because float rotations leave small errors.
 */
#include <gtest/gtest.h>

#include "platform/program/Program.h"

namespace vm {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, HeadingNinetyFacesPlusXAndAnglesRoundTrip) {
  expectNear(Quat::euler(0, 90, 0).rotate(Vec3::forward()), {1, 0, 0});
  // Angles read back from 0 up to 360, so -60 returns as 300.
  expectNear(Quat::euler(0, -60, 0).eulerAngles(), {0, 300, 0}, 1e-3f);
  // Applied z, then x, then y.
  const Quat q = Quat::euler(30, 40, 50);
  const Quat manual =
      Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) * Quat::angleAxis(50, Vec3::forward());
  expectNear(q.rotate({1, 2, 3}), manual.rotate({1, 2, 3}));
  // The results are compared as rotations, not as numbers, since different angles can describe the
  // same rotation. 89.5 lies close to the 90 degree pitch, where the y and z turns can no longer
  // be told apart.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 181, 5}, Vec3{0, 359, 0}, Vec3{89.5f, 10, 0}}) {
    const Quat back = Quat::euler(Quat::euler(e).eulerAngles());
    EXPECT_LT(angleBetween(back, Quat::euler(e)), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(TransformSpaces, ChildFollowsParentPositionRotationAndScale) {
  Program engine;
  Scene& scene = *engine.activeScene();
  SceneObject& parent = scene.createObject("parent");
  SceneObject& child = scene.createObject("child", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});

  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), and
  // moved by the parent's (10, 0, 0) to (12, 0, 0).
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
  expectNear(child.transform().lossyScale(), {2, 2, 2});

  // The way back: the offset from the parent is (0, 4, 0), which lies on the turning axis, so only
  // the scale matters and 4 / 2 = 2.
  child.transform().setPosition({10, 4, 0});
  expectNear(child.transform().localPosition(), {0, 2, 0});
  // Leaving the parent keeps the world position and rotation, so the local values must be worked
  // out again.
  child.setParent(nullptr);
  expectNear(child.transform().position(), {10, 4, 0});
  expectNear(child.transform().eulerAngles(), {0, 90, 0}, 1e-3f);
}

/// Puts its transform at `target` when asked, counting the times.
struct PoseOnRead final : DeferredPose {
  Vec3 target;
  int applied = 0;
  // The setter used here is itself a write, and a write settles a pending pose first. The request
  // must therefore already count as taken when this runs, or it would call itself without end.
  void applyPose(Transform& t) override {
    ++applied;
    t.setLocalPosition(target);
  }
};

TEST(DeferredPose, IsWorkedOutOnceWhenReadAndAWriteAfterItWins) {
  Program engine;
  SceneObject& mesh = engine.createObject("Mesh");
  SceneObject& child = engine.createObject("Child", &mesh);
  child.transform().setLocalPosition({0, 1, 0});
  PoseOnRead source;
  source.target = {5, 0, 0};

  mesh.transform().deferPose(source);
  EXPECT_EQ(source.applied, 0) << "nothing is worked out before a read";
  expectNear(child.transform().position(), {5, 1, 0});  // a descendant's read asks for it
  expectNear(mesh.transform().position(), {5, 0, 0});
  EXPECT_EQ(source.applied, 1) << "then it is known";

  mesh.transform().deferPose(source);
  // Changed after deferPose: the pose uses the target as it is when settled, so 7 is expected, not
  // 5.
  source.target = {7, 0, 0};
  mesh.transform().setLocalRotation(Quat::euler(0, 90, 0));  // a write settles first, then applies
  expectNear(mesh.transform().position(), {7, 0, 0});
  EXPECT_LT(angleBetween(mesh.transform().rotation(), Quat::euler(0, 90, 0)), 1e-3f);
  mesh.transform().deferPose(source);
  mesh.transform().setLocalPosition({1, 2, 3});
  expectNear(mesh.transform().position(), {1, 2, 3});  // the code's write is the last word
  // One for each settled request: the first read, the rotation write and the position write.
  EXPECT_EQ(source.applied, 3);

  mesh.transform().deferPose(source);
  mesh.transform().dropDeferredPose();
  expectNear(mesh.transform().position(), {1, 2, 3});
  EXPECT_EQ(source.applied, 3) << "a dropped pose is never asked for";
}

TEST(Hierarchy, WalkIsDepthFirstInSceneOrderAndCanSkipInactiveObjects) {
  Program engine;
  Scene& scene = *engine.activeScene();
  SceneObject& root = scene.createObject("root");
  SceneObject& a = scene.createObject("a", &root);
  scene.createObject("a1", &a);
  SceneObject& b = scene.createObject("b", &root);
  scene.createObject("b1", &b);
  scene.createObject("c", &root);
  // b1 itself stays switched on, but an ActiveOnly walk leaves out everything under b.
  // findDescendant still reaches it.
  b.setActive(false);

  std::string all;
  root.walk([&](SceneObject& o) { all += o.name() + " "; });
  EXPECT_EQ(all, "root a a1 b b1 c ");
  std::string active;
  root.walk([&](SceneObject& o) { active += o.name() + " "; }, Visit::ActiveOnly);
  EXPECT_EQ(active, "root a a1 c ");
  EXPECT_EQ(root.findDescendant("b1"), b.children()[0].get());
}

}  // namespace
}  // namespace vm
