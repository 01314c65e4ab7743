#pragma once

#include <optional>
#include <vector>

#include "driver/CarFootprint.h"
#include "driver/Pose2.h"
#include "driver/TrafficView.h"
#include "platform/math/Vec3.h"

namespace vm {

class Engine;
class PlayArea;
class SceneObject;
class TrafficParts;
class VehicleController;

/// An upright box of the level (a checkpoint volume, the parking place), as the driver sees it.
struct LevelBox {
  Vec3 center;
  /// Game heading of the box's +Z axis, degrees.
  double heading = 0;
  /// Full edge lengths in world metres.
  Vec3 size;
};

/// What the driver reads off the loaded play scene: the player's car, the level's
/// checkpoint route, its parking place and heading rule, and the traffic. Everything
/// comes from public fields, components and transforms of the scene, so any level
/// that the play area can run can be read.
class LevelReader {
 public:
  explicit LevelReader(Engine& engine) : engine_(engine) {}

  /// The loaded play area, or nullptr outside the play scene.
  PlayArea* playArea() const;
  /// The controller of the car the play area hands to the player; nullptr until the car camera has started.
  VehicleController* playerController() const;

  /// The size and turning of the player's car, from its body collider, wheels and steering lock.
  CarGeometry carGeometry() const;
  /// The body middle of the player's car on the ground plane.
  std::optional<Pose2> carMiddle() const;
  /// World position of the player's car and its velocity along its heading (m/s, negative in reverse).
  std::optional<Vec3> carPosition() const;
  double carForwardSpeed() const;

  /// The level's checkpoints in route order, passed ones included.
  std::vector<LevelBox> checkpoints() const;
  /// Checkpoints passed so far.
  int checkpointsPassed() const;
  /// The level's parking place, visible or not yet.
  std::optional<LevelBox> parkingPlace() const;
  /// The stored parking heading rule: 0 any, -1 near 0, else within 20 degrees of that value.
  int headingRule() const;

  /// Every active traffic car (tagged "AICar"), with its course and trigger when it drives a route.
  std::vector<TrafficView> traffic() const;
  /// The same into `cars`, whose courses' storage is used again, with each car's components
  /// looked up through `parts`: for a reading every frame.
  void readTraffic(std::vector<TrafficView>& cars, TrafficParts& parts) const;

 private:
  SceneObject* carObject() const;

  Engine& engine_;
};

/// A box's heading and size as the world shows it.
LevelBox levelBoxOf(const SceneObject& object);

}  // namespace vm
