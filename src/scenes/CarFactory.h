#pragma once

#include <array>
#include <string>

#include "platform/math/Vec3.h"
#include "state/Tags.h"

namespace vm {

class RigidBody;
class Scene;
class SceneObject;
class VehicleController;
class WheelCollider;

/// How to build a drivable car. The defaults make a small hatchback of 1200 kg
/// whose origin sits on the ground when it rests on its springs.
struct CarPlan {
  std::string name = "Car";
  std::string tag = tags::kUntagged;
  /// World pose of the car's origin (ground level under its middle).
  Vec3 position;
  /// Degrees about the world's vertical; 90 faces +X.
  float heading = 0;
  float mass = 1200;
  /// Chassis collision box, full edge lengths; its bottom sits just above the wheel tops of travel.
  Vec3 bodySize{1.7f, 0.8f, 3.9f};
  /// Height of the chassis box's bottom above the car's origin.
  float bodyClearance = 0.45f;
  /// Centre of mass in the car's space; low, so the car does not tip in turns.
  Vec3 centerOfMass{0, 0.35f, 0.1f};
  float wheelRadius = 0.35f;
  float suspensionDistance = 0.2f;
  /// Distance between the left and right wheels' centres.
  float track = 1.5f;
  /// Distance between the front and rear axles.
  float wheelBase = 2.5f;
  /// Adds the player's driving component (engine off until ToggleEngine).
  bool withController = false;
  /// Adds a visible mesh object per wheel that follows its wheel (WheelAlignment).
  bool withWheelMeshes = true;
};

/// The parts of a car that callers wire up.
struct CarParts {
  SceneObject* car = nullptr;
  RigidBody* body = nullptr;
  /// Front left, front right, rear left, rear right; the front two steer.
  std::array<WheelCollider*, 4> wheels{};
  /// A child object at the centre of mass, named "COM" (AI drivers point at it).
  SceneObject* centerOfMass = nullptr;
  /// Set when `CarPlan::withController` is true.
  VehicleController* controller = nullptr;
};

/// Builds a car object tree in `scene` (under `parent` when given): the car object
/// with a box collider and a rigid body, four child objects "Wheel FL", "Wheel FR",
/// "Wheel RL", "Wheel RR" with wheel colliders, their meshes "Wheel Mesh .." if asked,
/// the "COM" marker, and optionally the player's VehicleController.
CarParts buildCar(Scene& scene, const CarPlan& plan, SceneObject* parent = nullptr);

}  // namespace vm
