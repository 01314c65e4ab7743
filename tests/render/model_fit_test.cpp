/*
 * Builds car, wheel and obstacle meshes and checks that the box around their vertices coincides
 * with the box physics uses. Bounds gathers the extremes of the drawn vertices, and expectFits
 * compares them side by side with a box given as centre and size. The first test goes through a
 * running program and SceneGeometry and reads the expected box from each car's collider; the
 * others call the model builders directly with sizes of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/program/Program.h"
#include "render/CarModel.h"
#include "render/ObstacleModels.h"
#include "render/SceneGeometry.h"
#include "render/WorldMesh.h"
#include "scenes/CarFactory.h"
#include "scenes/PlayerCars.h"

namespace vm {
namespace {

/// How far a drawn model may stand off its collider on any side, metres.
constexpr float kFit = 0.05f;

// Starts inside out, with low at the largest float and high at its negative, so the first vertex
// added sets both. With nothing added it stays inside out, and a fit check on it fails instead of
// passing an empty model.
struct Bounds {
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Must stay declared after low, because members are initialised in declaration order and this
  // one reads it.
  Vec3 high = -low;
  void add(const std::vector<WorldVertex>& list, float minX = -1e9f, float maxX = 1e9f) {
    for (const WorldVertex& v : list) {
      if (v.position[0] < minX || v.position[0] > maxX) continue;
      low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]), std::min(low.z, v.position[2])};
      high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]), std::max(high.z, v.position[2])};
    }
  }
  void addAll(const WorldMesh& mesh) {
    for (const WorldLayer* layer : {&mesh.still(), &mesh.moving()})
      for (const auto* list : {&layer->solids, &layer->ground, &layer->seeThrough}) add(*list);
  }
};

// Checks both directions: a model too small for its box fails just as one that sticks out. A
// centre x of 3 with a size of 2 gives sides at 2 and 4, so the drawn low side may lie between
// 1.95 and 2.05.
void expectFits(const Bounds& drawn, Vec3 centre, Vec3 size, const std::string& what) {
  const Vec3 low = centre - size * 0.5f, high = centre + size * 0.5f;
  const char* axes = "xyz";
  const float drawnLow[3] = {drawn.low.x, drawn.low.y, drawn.low.z},
              drawnHigh[3] = {drawn.high.x, drawn.high.y, drawn.high.z};
  const float boxLow[3] = {low.x, low.y, low.z}, boxHigh[3] = {high.x, high.y, high.z};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(drawnLow[i], boxLow[i], kFit) << what << ": the low " << axes[i] << " side";
    EXPECT_NEAR(drawnHigh[i], boxHigh[i], kFit) << what << ": the high " << axes[i] << " side";
  }
}

// The player's three cars and a traffic car, built as the play scene builds them and drawn as the
// window draws them: each body fills its chassis collider.
TEST(ModelFit, EveryDrivingCarsDrawnBodyMatchesItsColliderWithinFiveCentimetres) {
  Program engine;
  std::vector<CarPlan> plans;
  for (const PlayerCarKind& kind : kPlayerCars) {
    CarPlan plan;
    plan.name = kind.name;
    plan.tag = "Player";
    plan.bodySize = kind.size;
    plan.wheelBase = kind.wheelBase();
    plans.push_back(plan);
  }
  plans.push_back(CarPlan{});  // traffic rides the default chassis
  plans.back().name = "AICar";
  plans.back().tag = "AICar";
  engine.registerScene("Cars", [&](Scene& scene) {
    for (std::size_t i = 0; i < plans.size(); ++i) {
      // The cars stand 20 m apart along x, which lets a slice of the shared mesh be matched to a
      // single car.
      plans[i].position = {20.0f * static_cast<float>(i), 0, 0};
      plans[i].withWheelMeshes = false;  // wheels are drawn from their own colliders
      buildCar(scene, plans[i]);
    }
  });
  engine.loadScene("Cars");
  engine.tick();
  WorldMesh mesh;
  SceneGeometry::collect(engine, mesh);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    SceneObject* car = engine.find(plans[i].name);
    ASSERT_NE(car, nullptr);
    const BoxCollider* chassis = car->getComponent<BoxCollider>();
    const float x = 20.0f * static_cast<float>(i);
    Bounds drawn;
    // Car 1 stands at x 20, so its slice is 15 to 25; its neighbours at 0 and 40 stay well
    // outside.
    drawn.add(mesh.moving().solids, x - 5, x + 5);
    // The collider's centre is local to the car and is brought into the world here, while its size
    // is used as it is. That holds only while the car is neither turned nor scaled.
    expectFits(drawn, car->transform().transformPoint(chassis->center), chassis->size, plans[i].name);
  }
}

TEST(ModelFit, EveryBodyFillsAnyBoxAndItsWheelsTheirColliders) {
  const CarBox boxes[] = {{{0, 0.85f, 0}, kPlayerCars[0].size},
                          {{0, 0.85f, 0}, kPlayerCars[1].size},
                          {{0, 0.9f, 0}, kPlayerCars[2].size},
                          {{0, 1.0f, 0.2f}, {2.0f, 2.1f, 5.0f}}};
  for (CarBody body : kCarBodies)
    for (const CarBox& box : boxes) {
      WorldMesh mesh;
      const ArchPlace arches[] = {{1.3f, -0.1f, 0.35f}, {-1.3f, -0.1f, 0.35f}};
      CarModel::addBody(mesh, Mat4::identity(), body, box, {0.5f, 0.5f, 0.5f, 1}, {true, true, true}, arches);
      Bounds drawn;
      drawn.addAll(mesh);
      expectFits(drawn, box.center, box.size, std::string(carBodyName(body)) + " body");

      WorldMesh standing;
      // The frame moves the car 3 m along x and the expected centre moves with it, so a model that
      // ignored its frame would miss by 3 m.
      CarModel::addStandingCar(standing, Mat4::translation({3, 0, 0}), body, box, {0.5f, 0.5f, 0.5f, 1});
      Bounds parked;
      parked.addAll(standing);
      expectFits(parked, box.center + Vec3{3, 0, 0}, box.size, std::string(carBodyName(body)) + " standing");
    }
  WorldMesh wheel;
  // The hub is lifted by the radius, 0.35 m, so the tyre should span heights 0 to 0.7.
  CarModel::addWheel(wheel, Mat4::translation({0, 0.35f, 0}), 0.35f, 0.24f);
  Bounds drawn;
  drawn.addAll(wheel);
  EXPECT_NEAR(drawn.high.y - drawn.low.y, 0.7f, 0.01f) << "the tyre is as tall as the wheel collider";
  EXPECT_NEAR(drawn.low.y, 0, 0.01f) << "and touches the ground where the collider does";
}

TEST(ModelFit, EveryObstacleKindFillsItsColliderAtItsOwnSizeAndAnyOther) {
  const Vec3 odd{1.3f, 0.9f, 2.2f};
  for (ObstacleKind kind : kObstacleKinds)
    for (CarBody body : kCarBodies)
      for (const Vec3 size : {obstacleDefaultSize(kind, body), odd}) {
        WorldMesh mesh;
        // The expected box is centred on this frame's origin, so an obstacle built upwards from
        // its base would be half its height too high.
        const Mat4 frame = Mat4::translation({4, 0.5f, -2});
        ObstacleModels::add(mesh, frame, size, {kind, body, std::nullopt}, {0.9f, 0.4f, 0.1f, 1});
        Bounds drawn;
        drawn.addAll(mesh);
        expectFits(drawn, {4, 0.5f, -2}, size,
                   std::string(obstacleKindName(kind)) + " (" + std::string(carBodyName(body)) + ")");
        if (kind != ObstacleKind::ParkedCar) break;  // the body matters to parked cars only
      }
}

}  // namespace
}  // namespace vm
