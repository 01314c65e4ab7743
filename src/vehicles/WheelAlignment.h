#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class SceneObject;
class WheelCollider;

/// Sits on a wheel's visible mesh object and, every frame, puts the mesh where
/// its wheel collider touches the ground (or hangs at full suspension), spins it
/// with the wheel and turns it with the steering; it also keeps the collider free
/// of roll.
class WheelAlignment : public Component {
  VM_COMPONENT(WheelAlignment)
 public:
  /// The collider this mesh follows.
  Ref<WheelCollider> wheelSource;

  void Start() override;
  void Update() override;

  /// Places and turns the mesh from the collider's ground ray, spin and steering.
  void WheelAlign();
  /// Removes any roll from the collider's local rotation.
  void WheelCamber();

  /// Accumulated spin of the mesh, degrees (it grows without bound).
  float wheelRotation() const { return wheelRotation_; }

 private:
  /// The mesh object, taken when the component starts.
  Ref<SceneObject> wheelTransform_;
  float wheelRotation_ = 0;
};

}  // namespace vm
