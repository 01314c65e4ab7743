#include "GameView.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "driver/LevelReader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// Height above the car's origin that the level rays are cast at, metres.
constexpr float kRayHeight = 0.5f;
/// The grid's rays start this far above the car and reach this far down, metres.
constexpr float kGridRayTop = 2.5f;
constexpr float kGridRayLength = 5;

constexpr double kDegrees = 180 / std::numbers::pi;

/// Unit vector (x, z) of a game heading in degrees (90 faces +X).
std::array<float, 2> headingVector(double degrees) {
  const double r = degrees / kDegrees;
  return {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
}

/// The heading the parking rule asks for and its tolerance either side, in degrees;
/// the rule's own test is `CarCollision::headingPasses`.
std::pair<double, double> parkingHeading(int rule, double placeHeading) {
  if (rule == 0) return {placeHeading, 180};
  if (rule > 0) return {rule, 20};
  return {0, 30};
}

/// The nearest hit along the ray that is neither a trigger nor part of `own`.
std::optional<RaycastHit> firstHit(const PhysicsWorld& physics, Vec3 from, Vec3 direction, float length,
                                   const RigidBody* own) {
  for (const RaycastHit& hit : physics.raycastAll(from, direction, length))
    if (!hit.isTrigger() && !(own && hit.collider->attachedRigidBody() == own)) return hit;
  return std::nullopt;
}

void readGoal(const LevelReader& level, Engine& engine, const Transform& car, GameView& view) {
  const std::vector<LevelBox> checkpoints = level.checkpoints();
  const int passed = level.checkpointsPassed();
  std::optional<LevelBox> goal;
  double heading = 0, tolerance = 180;
  bool parking = false;
  if (passed >= 0 && passed < static_cast<int>(checkpoints.size())) {
    goal = checkpoints[static_cast<std::size_t>(passed)];
    heading = goal->heading;
  } else if ((goal = level.parkingPlace())) {
    std::tie(heading, tolerance) = parkingHeading(engine.prefs().getInt(prefs_keys::kTurnAround), goal->heading);
    parking = true;
  }
  if (!goal) return;
  const Vec3 offset = goal->center - car.position();
  const auto wanted = headingVector(heading);
  view.goal = {goal->center.x,
               goal->center.y,
               goal->center.z,
               offset.dot(car.right()),
               offset.dot(car.forward()),
               wanted[0],
               wanted[1],
               static_cast<float>(tolerance),
               parking ? 1.0f : 0.0f};
  view.desiredGoal = {goal->center.x, goal->center.z, wanted[0], wanted[1]};
  view.headingTolerance = static_cast<float>(tolerance);
}

void castRays(const PhysicsWorld& physics, const Transform& car, const RigidBody* own, const ViewSettings& s,
              GameView& view) {
  const Vec3 from = car.position() + Vec3{0, kRayHeight, 0};
  const double heading = car.eulerAngles().y;
  view.rays.assign(static_cast<std::size_t>(s.rays), s.rayLength);
  for (int i = 0; i < s.rays; ++i) {
    const auto d = headingVector(heading + 360.0 * i / s.rays);
    if (auto hit = firstHit(physics, from, Vec3{d[0], 0, d[1]}, s.rayLength, own))
      view.rays[static_cast<std::size_t>(i)] = hit->distance;
  }
}

void fillGrid(const PhysicsWorld& physics, const Transform& car, const RigidBody* own, const ViewSettings& s,
              GameView& view) {
  const Vec3 down{0, -1, 0};
  const Vec3 at = car.position();
  const auto floorHit = firstHit(physics, at + Vec3{0, kGridRayTop, 0}, down, kGridRayLength, own);
  const float floorY = floorHit ? floorHit->point.y : at.y;
  // Level with the ground, so that a car on a slope still sees the grid square.
  const auto f = headingVector(car.eulerAngles().y);
  const Vec3 ahead{f[0], 0, f[1]}, right{f[1], 0, -f[0]};
  const float middle = 0.5f * static_cast<float>(s.gridSize - 1);
  view.grid.assign(static_cast<std::size_t>(s.gridSize * s.gridSize), 0);
  for (int row = 0; row < s.gridSize; ++row)
    for (int col = 0; col < s.gridSize; ++col) {
      const Vec3 cell = at + ahead * ((middle - static_cast<float>(row)) * s.gridCell) +
                        right * ((static_cast<float>(col) - middle) * s.gridCell);
      const auto hit = firstHit(physics, Vec3{cell.x, floorY + kGridRayTop, cell.z}, down, kGridRayLength, own);
      bool blocked = !hit || hit->collider->object().compareTag(tags::kObstacle) ||
                     hit->collider->object().compareTag(tags::kAICar) || std::fabs(hit->point.y - floorY) > kGridStep;
      // A ray that starts inside a wall taller than the storey does not see it; the line
      // from the car does, and marks what lies behind it as out of reach too.
      const Vec3 eye = at + Vec3{0, kRayHeight, 0};
      const Vec3 toCell = Vec3{cell.x, eye.y, cell.z} - eye;
      const float reach = std::sqrt(toCell.dot(toCell));
      if (!blocked && reach > 1e-3f) blocked = firstHit(physics, eye, toCell / reach, reach, own).has_value();
      view.grid[static_cast<std::size_t>(row * s.gridSize + col)] = blocked ? 1 : 0;
    }
}

}  // namespace

GameView viewOf(Engine& engine, const ViewSettings& settings) {
  GameView view;
  const LevelReader level(engine);
  const VehicleController* controller = level.playerController();
  view.rays.assign(static_cast<std::size_t>(settings.rays), 0);
  view.grid.assign(static_cast<std::size_t>(settings.gridSize * settings.gridSize), 0);
  if (!controller) return view;
  const Transform& car = controller->transform();
  const RigidBody* body = controller->object().getComponent<RigidBody>();
  const Vec3 p = car.position();
  const auto h = headingVector(car.eulerAngles().y);
  const Vec3 velocity = body ? body->velocity() : Vec3{};
  const float turnRate = body ? body->angularVelocity().y : 0.0f;
  view.car = {p.x,
              p.y,
              p.z,
              h[0],
              h[1],
              velocity.dot(car.forward()),
              velocity.dot(car.right()),
              turnRate,
              controller->gear() < 0 ? 1.0f : 0.0f};
  view.achievedGoal = {p.x, p.z, h[0], h[1]};
  readGoal(level, engine, car, view);
  if (settings.rays > 0) castRays(engine.physics(), car, body, settings, view);
  if (settings.gridSize > 0) fillGrid(engine.physics(), car, body, settings, view);
  return view;
}

}  // namespace vm
