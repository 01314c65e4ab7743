#include <gtest/gtest.h>

#include "driver/FloorScan.h"
#include "driver/KeptFloor.h"
#include "driver/SolidBounds.h"
#include "driver/WorldFloor.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// Two floors 4 m apart joined by a ramp (as in the floor survey's tests), a wall of the
/// world, and two levels' obstacle sets: level A's block on the lower floor, level B's on the upper.
class TwoLevels : public testing::Test {
 protected:
  TwoLevels() {
    engine.registerScene("Floors", [](Scene&) {});
    engine.loadScene("Floors");
    engine.tick();
    quad({0, 0, 0}, {40, 0, 0}, {40, 0, 20}, {0, 0, 20});
    quad({0, 4, 7}, {40, 4, 7}, {40, 4, 20}, {0, 4, 20});
    quad({0, 4, 0}, {40, 4, 0}, {40, 4, 3}, {0, 4, 3});
    quad({0, 4, 3}, {10, 4, 3}, {10, 4, 7}, {0, 4, 7});
    quad({30, 4, 3}, {40, 4, 3}, {40, 4, 7}, {30, 4, 7});
    quad({10, 0, 3}, {30, 4, 3}, {30, 4, 7}, {10, 0, 7});
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({20, 1, 12});
    wall.addComponent<BoxCollider>().size = {1, 2, 8};
    setA = obstacleSet("A", {6, 0.5f, 15});
    setB = obstacleSet("B", {35, 4.5f, 15});
    engine.tick();
  }

  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    MeshCollider& mesh = engine.createObject("Ground").addComponent<MeshCollider>();
    mesh.vertices = {a, b, c, d};
    mesh.indices = {0, 1, 2, 0, 2, 3};
  }

  SceneObject* obstacleSet(const char* name, Vec3 block) {
    SceneObject& set = engine.createObject(name);
    SceneObject& box = engine.createObject("Block", &set);
    box.transform().setPosition(block);
    box.addComponent<BoxCollider>().size = {2, 1, 2};
    set.setActive(false);
    return &set;
  }

  /// The map of the whole area for the level whose set is active, through the kept survey.
  FloorMap levelMap(SceneObject* active) {
    setA->setActive(active == setA);
    setB->setActive(active == setB);
    engine.tick();
    return WorldFloor(engine, {}).mapFor(start, {0, 0, 40, 20}, {setA, setB});
  }

  /// Every layer's ground of two maps over the same cells is the same, to the last bit.
  static void expectSameGround(const FloorMap& a, const FloorMap& b) {
    ASSERT_EQ(a.layers(), b.layers());
    const OccupancyGrid& shape = a.grid(0);
    ASSERT_EQ(b.grid(0).cols(), shape.cols());
    ASSERT_EQ(b.grid(0).rows(), shape.rows());
    int differing = 0, ground = 0;
    for (int layer = 0; layer < a.layers(); ++layer)
      for (int r = 0; r < shape.rows(); ++r)
        for (int c = 0; c < shape.cols(); ++c) {
          const auto mine = a.ownHeight(layer, c, r), theirs = b.ownHeight(layer, c, r);
          ground += mine ? 1 : 0;
          differing += mine != theirs || a.grid(layer).blocked(c, r) != b.grid(layer).blocked(c, r) ? 1 : 0;
        }
    EXPECT_GT(ground, 1000);
    EXPECT_EQ(differing, 0);
  }

  static bool groundNear(const FloorMap& map, double x, double z, double height) {
    const auto layer = map.layerAt(x, z, height);
    const OccupancyGrid& shape = map.grid(0);
    return layer && std::abs(*map.ownHeight(*layer, shape.colOf(x), shape.rowOf(z)) - height) < 0.5;
  }

  Program engine;
  SceneObject* setA = nullptr;
  SceneObject* setB = nullptr;
  const Vec3 start{5, 0, 12};
};

TEST_F(TwoLevels, TheWorldIsSurveyedOnceAndEachLevelGetsOnlyItsOwnObstacles) {
  const FloorMap a = levelMap(setA);
  const FloorMap b = levelMap(setB);
  EXPECT_EQ(WorldFloor::kept(engine).surveys, 1);
  EXPECT_FALSE(groundNear(a, 6, 15, 0)) << "level A's block stands there";
  EXPECT_TRUE(groundNear(a, 35, 15, 4)) << "level B's block is not in level A";
  EXPECT_TRUE(groundNear(b, 6, 15, 0)) << "level A's block is gone in level B";
  EXPECT_FALSE(groundNear(b, 35, 15, 4)) << "level B's block stands there";
  EXPECT_FALSE(groundNear(b, 20, 12, 0)) << "the world's wall stands in every level";
}

// The level's survey steps from the kept survey's table of steps where the level's cells
// are the kept survey's; the kept probe answers every step where they are not, and for a
// start off the kept ground. Both must find the very same map.
TEST_F(TwoLevels, TheKeptStepsFindTheMapTheKeptProbeAnswers) {
  // A wall of the world thinner than a cell, between two cells' middles: only the ways
  // across it close. The world's survey goes round its south end; a level whose rectangle
  // leaves that end out must not cross it.
  SceneObject& thin = engine.createObject("Thin wall");
  thin.transform().setPosition({24, 1, 14.5f});
  thin.addComponent<BoxCollider>().size = {0.05f, 2, 11};
  levelMap(setA);
  const KeptFloor& kept = WorldFloor::kept(engine);
  const std::vector<ObstacleFootprint> blocks{footprintOf(*setA->children().front()->getComponent<BoxCollider>())};
  const KeptFloorProbe probe(kept, blocks);
  struct Case {
    const char* what;
    Vec3 start;
    double minX, minZ;
  };
  const Case cases[] = {
      {"on the lower floor, the wall's south end left out", {5, 0, 12}, 0, 9.5},
      {"on the upper floor, a rectangle off the kept cells", {35, 4, 15}, 0.1, 0.05},
      {"at the rim of level A's block, off the kept ground", {7.05f, 0.05f, 15}, 0, 9.5},
      {"on the ramp", {20, 2, 5}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FloorMap map = surveyKept(kept, blocks, c.start, c.minX, c.minZ, 40, 20);
    expectSameGround(map, FloorScan(probe, kept.settings).scan(c.start, c.minX, c.minZ, 40, 20));
    if (c.minZ > 9) {
      EXPECT_TRUE(groundNear(map, 10, 12, 0));
      EXPECT_FALSE(groundNear(map, 30, 12, 0)) << "beyond the thin wall";
    }
  }
}

// The world's survey casts no ray across a way that the bounds of its solids show free:
// it must find the same ground and the same free ways as casting every ray.
TEST_F(TwoLevels, TheWorldsSurveyFindsTheSameGroundAndWaysWhenItSparesRaysByTheBoundsOfItsSolids) {
  for (const auto& [middle, size] :
       {std::pair{Vec3{24, 1, 14.5f}, Vec3{0.05f, 2, 11}}, {Vec3{33, 5, 17}, Vec3{0.6f, 2, 0.6f}}}) {
    SceneObject& solid = engine.createObject("Solid");
    solid.transform().setPosition(middle);
    solid.transform().setRotation(Quat::angleAxis(30, Vec3::up()));
    solid.addComponent<BoxCollider>().size = size;
  }
  setA->setActive(false);
  setB->setActive(false);
  engine.tick();
  SolidBounds bounds;
  engine.walkActive([&](SceneObject& o) {
    if (const auto* box = o.getComponent<BoxCollider>()) bounds.add(o.transform(), *box);
    if (const auto* mesh = o.getComponent<MeshCollider>()) bounds.add(o.transform(), *mesh);
  });
  bounds.file();
  const PhysicsFloorProbe every(engine.physics(), {}), spared(engine.physics(), {}, {}, &bounds);
  FloorWays everyWay, sparedWay;
  const FloorMap all = FloorScan(every).scan(start, 0, 0, 40, 20, &everyWay);
  const FloorMap some = FloorScan(spared).scan(start, 0, 0, 40, 20, &sparedWay);
  ASSERT_EQ(all.layers(), some.layers());
  int differing = 0, ways = 0;
  for (int r = 0; r < all.grid(0).rows(); ++r)
    for (int c = 0; c < all.grid(0).cols(); ++c) {
      for (int layer = 0; layer < all.layers(); ++layer) {
        differing += all.ownHeight(layer, c, r) != some.ownHeight(layer, c, r) ? 1 : 0;
        for (int direction = 0; direction < 4; ++direction) ways += everyWay.isOpen(layer, c, r, direction) ? 1 : 0;
      }
      differing += everyWay.bits(c, r) != sparedWay.bits(c, r) ? 1 : 0;
    }
  EXPECT_GT(ways, 10000);
  EXPECT_EQ(differing, 0);
}

TEST_F(TwoLevels, AKeptSurveyIsNotReusedForAnotherWorldOrOtherSettings) {
  levelMap(setA);
  ASSERT_EQ(WorldFloor::kept(engine).surveys, 1);
  FloorScanSettings coarse;
  coarse.cellSize = 0.5;
  setA->setActive(true);
  engine.tick();
  const FloorMap map = WorldFloor(engine, coarse).mapFor(start, {0, 0, 40, 20}, {setA, setB});
  EXPECT_EQ(WorldFloor::kept(engine).surveys, 2) << "surveyed again for other settings";
  EXPECT_DOUBLE_EQ(map.grid(0).cellSize(), 0.5);
  engine.find("Wall")->transform().setPosition({20, 1, 14});
  engine.tick();
  const FloorMap moved = WorldFloor(engine, coarse).mapFor(start, {0, 0, 40, 20}, {setA, setB});
  EXPECT_EQ(WorldFloor::kept(engine).surveys, 3) << "surveyed again for a changed world";
  EXPECT_FALSE(groundNear(moved, 20, 16, 0)) << "the wall stands where it was moved to";
}

TEST_F(TwoLevels, ALevelsMapIsTheOneItsOwnSurveyWouldFind) {
  const FloorMap kept = levelMap(setB);
  const FloorMap own = FloorScan(engine.physics()).scan(start, 0, 0, 40, 20);
  ASSERT_EQ(kept.layers(), own.layers());
  const OccupancyGrid& shape = own.grid(0);
  ASSERT_EQ(kept.grid(0).cols(), shape.cols());
  ASSERT_EQ(kept.grid(0).rows(), shape.rows());
  int ground = 0, differing = 0, farOff = 0;
  for (int layer = 0; layer < own.layers(); ++layer)
    for (int r = 0; r < shape.rows(); ++r)
      for (int c = 0; c < shape.cols(); ++c) {
        const auto mine = kept.ownHeight(layer, c, r), theirs = own.ownHeight(layer, c, r);
        ground += theirs ? 1 : 0;
        if (mine.has_value() == theirs.has_value() && (!mine || std::abs(*mine - *theirs) < 1e-4)) continue;
        ++differing;
        // Only the rim of the level's 2 m block may differ: the kept survey lays it down by its cells.
        if (std::abs(shape.centerX(c) - 35) > 1.5 || std::abs(shape.centerY(r) - 15) > 1.5) ++farOff;
      }
  EXPECT_GT(ground, 10000);
  EXPECT_EQ(farOff, 0) << differing << " cells differ";
}

}  // namespace
}  // namespace vm
