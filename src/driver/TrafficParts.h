#pragma once

#include <cstdint>
#include <unordered_map>

namespace vm {

class AICarDriving;
class BoxCollider;
class Engine;
class RigidBody;
class SceneObject;

/// The components of a traffic car that the driver reads every frame, looked up once and
/// kept until the scenes change (`Engine::sceneChanges`): a component or child that came,
/// went or was switched on or off is found again.
class TrafficParts {
 public:
  struct Parts {
    const RigidBody* body = nullptr;
    const BoxCollider* box = nullptr;
    const AICarDriving* driving = nullptr;
    /// The active child that makes the car brake for what stands in it, when it has one.
    const SceneObject* trigger = nullptr;
  };

  /// Reads `engine`'s scene changes; the engine must outlive the parts.
  explicit TrafficParts(const Engine& engine) : engine_(engine) {}

  /// The parts of `car`, an active object of the engine's scenes.
  const Parts& of(const SceneObject& car);

 private:
  const Engine& engine_;
  std::uint64_t atChange_ = 0;
  std::unordered_map<const SceneObject*, Parts> byCar_;
};

}  // namespace vm
