#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "scenes/CarFactory.h"
#include "vehicles/AICarDriving.h"

namespace vm {

class Scene;
class SceneObject;
class TimeKeeper_AI;
struct LevelTrafficCar;

/// How to build one AI traffic car. The defaults are the driving values the
/// traffic tests prove: the car reaches its target speed within a few seconds
/// and holds it.
struct TrafficCarPlan {
  std::string name = "AICar";
  /// World position of the car's origin (ground level under its middle).
  Vec3 position;
  /// Degrees about the world's vertical; 90 faces +X.
  float heading = 0;
  /// The route's group object (see addRoute); none leaves the car without a route.
  SceneObject* route = nullptr;
  AICarDriving::Loop loop = AICarDriving::Loop::Yes;
  /// km/h.
  float topSpeed = 20;
  /// km/h.
  float turnSpeed = 8;
  /// Radius within which a waypoint counts as reached, metres.
  float reachDistance = 4;
  /// Motor torque per wheel below the target speed, and brake torque per wheel at or above it, N m.
  float motorTorque = 250;
  float brakeTorque = 400;
  /// The car drives from the start; otherwise it waits for a StartCar volume.
  bool runnable = true;
  /// Visible wheels that follow the wheel colliders.
  bool wheelMeshes = true;
  /// Full edge lengths of the trigger volume in front of the car that holds it while a car is inside.
  Vec3 triggerSize{2.2f, 1.2f, 3.0f};
};

/// The parts of a built AI traffic car that callers read.
struct TrafficCarParts {
  CarParts parts;
  AICarDriving* driver = nullptr;
  TimeKeeper_AI* recorder = nullptr;
  /// The trigger volume in front of the car (object "AITrigger").
  SceneObject* trigger = nullptr;
};

/// A route: a group object at the first waypoint with one child per further
/// waypoint, in driving order (world positions), under `parent` when given.
SceneObject& addRoute(Scene& scene, const std::string& name, const std::vector<Vec3>& waypoints,
                      SceneObject* parent = nullptr);

/// An AI traffic car tagged "AICar", under `parent` when given: a car from the
/// car factory, its driver wired to the wheels, the centre-of-mass marker and
/// the route, its trigger volume, and its rewind recorder.
TrafficCarParts addTrafficCar(Scene& scene, const TrafficCarPlan& plan, SceneObject* parent = nullptr);

/// The build plan of a level's traffic car: its own route, speeds and reach,
/// with the driving values every traffic car shares.
TrafficCarPlan trafficCarPlan(const LevelTrafficCar& level, SceneObject& route);

}  // namespace vm
