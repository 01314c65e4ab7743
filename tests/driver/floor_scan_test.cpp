#include <gtest/gtest.h>

#include "driver/FloorScan.h"
#include "driver/HybridAStar.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// A real physics world with two floors, 4 m apart, and a ramp between them: the ramp,
/// as wide as the test's parameter, climbs east along z = 5 from x = 10 (lower floor) to
/// x = 30 (upper floor), through an opening in the upper floor. A wall stands on the lower floor.
class TwoFloors : public testing::TestWithParam<float> {
 protected:
  TwoFloors() {
    engine.registerScene("Floors", [](Scene&) {});
    engine.loadScene("Floors");
    engine.tick();
    const float s = 5 - GetParam() / 2, n = 5 + GetParam() / 2;  // the ramp's south and north sides
    quad({0, 0, 0}, {40, 0, 0}, {40, 0, 20}, {0, 0, 20});
    quad({0, 4, n}, {40, 4, n}, {40, 4, 20}, {0, 4, 20});
    quad({0, 4, 0}, {40, 4, 0}, {40, 4, s}, {0, 4, s});
    quad({0, 4, s}, {10, 4, s}, {10, 4, n}, {0, 4, n});
    quad({30, 4, s}, {40, 4, s}, {40, 4, n}, {30, 4, n});
    quad({10, 0, s}, {30, 4, s}, {30, 4, n}, {10, 0, n});
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({20, 1, 12});
    wall.addComponent<BoxCollider>().size = {1, 2, 8};
    engine.tick();
  }

  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    MeshCollider& mesh = engine.createObject("Ground").addComponent<MeshCollider>();
    mesh.vertices = {a, b, c, d};
    mesh.indices = {0, 1, 2, 0, 2, 3};
  }

  FloorMap survey() const { return FloorScan(engine.physics()).scan({5, 0, 12}, 0, 0, 40, 20); }

  mutable Program engine;
};

TEST_P(TwoFloors, SurveyPutsFloorsAboveOneAnotherOnLayersOfTheirOwn) {
  const FloorMap map = survey();
  ASSERT_EQ(map.layers(), 2);
  const auto lower = map.layerAt(35, 15, 0);
  const auto upper = map.layerAt(35, 15, 4);
  ASSERT_TRUE(lower && upper);
  EXPECT_NE(*lower, *upper);
  const OccupancyGrid& g = map.grid(0);
  EXPECT_NEAR(*map.ownHeight(*upper, g.colOf(35), g.rowOf(15)), 4, 0.01);
  EXPECT_NEAR(*map.ownHeight(*lower, g.colOf(35), g.rowOf(15)), 0, 0.01);
  // Half way up the ramp the ground is at 2 m, and nothing else lies there.
  EXPECT_TRUE(map.layerAt(20, 5, 2).has_value());
  EXPECT_NEAR(*map.ownHeight(*map.layerAt(20, 5, 2), g.colOf(20), g.rowOf(5)), 2, 0.05);
  // The ramp's side stands above the lower floor: no wheel goes on either side of that drop.
  const double side = 5 - GetParam() / 2;
  EXPECT_TRUE(map.grid(*lower).blocked(g.colOf(20), g.rowOf(side - 0.1)));
  EXPECT_TRUE(map.grid(*lower).blocked(g.colOf(20), g.rowOf(side + 0.1)));
  EXPECT_FALSE(map.grid(*lower).blocked(g.colOf(20), g.rowOf(0.5)));
  // The wall stands on the lower floor only.
  EXPECT_TRUE(map.grid(*lower).blocked(g.colOf(20), g.rowOf(12)));
  EXPECT_FALSE(map.grid(*upper).blocked(g.colOf(20), g.rowOf(12)));
}

TEST_P(TwoFloors, PlansUpTheRampToASpotRightAboveTheStart) {
  const FloorMap map = survey();
  CarGeometry car;
  car.turnRadius = 5;
  const CarFootprint footprint(car, 0.2);
  const HybridAStar planner(map, footprint, car);
  const int lower = *map.layerAt(5, 12, 0), upper = *map.layerAt(5, 12, 4);
  const MapPose start{{5, 12, 0}, lower}, goal{{5, 12, 0}, upper};
  const PlannedPath path = planner.plan(start, goal);
  ASSERT_TRUE(path.found) << path.expansions << " search steps";
  int endLayer = -1;
  EXPECT_TRUE(planner.pathFits(start, path.samples, &endLayer));
  EXPECT_EQ(endLayer, upper);
  bool onRamp = false;
  for (const PathSample& s : path.samples) onRamp |= s.pose.x > 12 && s.pose.x < 28 && std::abs(s.pose.y - 5) < 2;
  EXPECT_TRUE(onRamp) << "the way up is the ramp";
}

INSTANTIATE_TEST_SUITE_P(RampWidths, TwoFloors, testing::Values(6.0f, 4.0f),
                         [](const auto& info) { return "Ramp" + std::to_string(static_cast<int>(info.param)) + "m"; });

}  // namespace
}  // namespace vm
