#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace vm {

class SceneObject;
class WheelCollider;

/// Sits on a wheel's visible mesh object and, every frame, puts the mesh where
/// its wheel collider touches the ground (or hangs at full suspension), spins it
/// with the wheel and turns it with the steering; it also keeps the collider free
/// of roll. The spin adds up every frame; the mesh is placed when its pose is next
/// read, from the wheel as it is then, so a run that never looks at it (headless)
/// never pays for it.
class WheelAlignment : public Component, private DeferredPose {
  VM_COMPONENT(WheelAlignment)
 public:
  /// The collider this mesh follows.
  Ref<WheelCollider> wheelSource;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Places and turns the mesh from the collider's ground ray, spin and steering.
  void WheelAlign();
  /// Removes any roll from the collider's local rotation.
  void WheelCamber();

  /// Accumulated spin of the mesh, degrees (it grows without bound).
  float wheelRotation() const { return wheelRotation_; }

 private:
  /// The wheel and its mesh, or nullptr (and switched off) when either is missing.
  WheelCollider* sourceOrStop();
  /// Adds this frame's spin.
  void spin(const WheelCollider& wheel);
  void applyPose(Transform& mesh) override;

  /// The mesh object, taken when the component starts.
  Ref<SceneObject> wheelTransform_;
  float wheelRotation_ = 0;
  /// Version of the collider's transform when its roll was last found to be zero.
  unsigned uprightVersion_ = ~0u;
};

}  // namespace vm
