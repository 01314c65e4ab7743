#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class Camera;
class SceneObject;

/// The play scene's view of the player's car: it orbits the followed car at
/// `orbitDistance` behind and `orbitHeight` above, turned by `orbitYaw` (and the
/// view's `viewAngle`) from the car's heading and tilted down by `orbitPitch`.
/// The heading is followed smoothly; a new target is taken up at once. The view
/// itself is the Camera on a child object.
class ChaseCamera : public Component {
  VM_COMPONENT(ChaseCamera)
 public:
  /// Class-wide: the chase camera of the loaded play scene.
  struct Shared {
    Ref<ChaseCamera> instance;
  };

  /// The followed car.
  Ref<SceneObject> target;
  /// Metres behind the car, along the view direction.
  float orbitDistance = 6;
  /// Metres above the car's origin.
  float orbitHeight = 2.5f;
  /// Degrees about the vertical, added to the car's heading (0: from behind).
  float orbitYaw = 0;
  /// Degrees the view looks down (90: straight down).
  float orbitPitch = 15;
  /// The chosen view's angle number, degrees about the vertical added to the yaw.
  float viewAngle = 0;
  /// How fast the view swings after the car's heading, per second.
  float followSharpness = 5;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Follows `car` from the next frame, taking up its heading at once.
  void Follow(SceneObject& car);
  /// The view (the Camera on the child object).
  Camera* camera() const;
  /// The scene's chase camera, or nullptr.
  static ChaseCamera* instance(Engine& engine);

 private:
  /// Follow by the car object's name, for buttons and automation.
  void followNamed(std::string name);

  Ref<Camera> camera_;
  bool snap_ = true;
  float yaw_ = 0;
};

}  // namespace vm
