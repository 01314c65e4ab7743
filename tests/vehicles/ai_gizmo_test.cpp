/*
 * Checks the route drawing made from a small object hierarchy. The scene callback builds the route
 * and hands out the gizmo, the engine runs a few frames that must draw nothing, and then explicit
 * collect calls fill the DebugDraw lists that the test reads. The gizmo's path is compared along
 * with the shapes, so a wrong waypoint order or a stale list shows up.
 */
#include <gtest/gtest.h>

#include "platform/core/DebugDraw.h"
#include "platform/program/Program.h"
#include "vehicles/DrawGizmo.h"

namespace vm {
namespace {

TEST(AIRouteGizmo, DrawsAWhiteLineToEachActiveWaypointAndASphereAroundIt) {
  Program engine;
  DrawGizmo* gizmo = nullptr;
  engine.registerScene("G", [&](Scene& s) {
    SceneObject& group = s.createObject("Route");
    group.transform().setPosition({100, 0, 0});  // the drawing object itself is no waypoint
    gizmo = &group.addComponent<DrawGizmo>();
    SceneObject& a = s.createObject("a", &group);
    a.transform().setPosition({0, 0, 0});
    SceneObject& b = s.createObject("b", &a);  // nested: comes right after its parent
    b.transform().setPosition({0, 0, 10});
    SceneObject& hidden = s.createObject("hidden", &group);
    hidden.transform().setPosition({50, 0, 50});
    hidden.setActive(false);
    SceneObject& c = s.createObject("c", &group);
    c.transform().setPosition({10, 0, 10});
  });
  engine.loadScene("G");
  engine.run(3);
  DebugDraw& draw = DebugDraw::of(engine);
  EXPECT_TRUE(draw.lines().empty()) << "the running game draws no route";

  draw.collect(engine);
  // The active descendants in hierarchy order are a, b and c. Three points make two segments, and
  // each sphere sits at the far end of its segment, so a gets none.
  ASSERT_EQ(gizmo->path.size(), 3u);
  ASSERT_EQ(draw.lines().size(), 2u);
  ASSERT_EQ(draw.spheres().size(), 2u);
  EXPECT_EQ(draw.lines()[0].from, Vec3(0, 0, 0));
  EXPECT_EQ(draw.lines()[0].to, Vec3(0, 0, 10));
  EXPECT_EQ(draw.lines()[1].from, Vec3(0, 0, 10));
  EXPECT_EQ(draw.lines()[1].to, Vec3(10, 0, 10));
  EXPECT_EQ(draw.spheres()[0].center, Vec3(0, 0, 10));
  EXPECT_EQ(draw.spheres()[1].center, Vec3(10, 0, 10));
  EXPECT_FLOAT_EQ(draw.spheres()[1].radius, 0.1f);
  for (const auto& line : draw.lines()) EXPECT_EQ(line.color, Color::white());

  // Redrawn from the hierarchy each time: a shown waypoint joins, nothing piles up.
  engine.find("Route")->findDescendant("hidden")->setActive(true);
  draw.collect(engine);
  EXPECT_EQ(gizmo->path.size(), 4u);
  // Four waypoints make three lines; the two from the first collect would bring the count to five
  // if they were kept.
  EXPECT_EQ(draw.lines().size(), 3u);
}

}  // namespace
}  // namespace vm
