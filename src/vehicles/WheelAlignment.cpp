#include "vehicles/WheelAlignment.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

/// Revolutions per minute to degrees per second.
constexpr float kRpmToDegreesPerSecond = 6;

}  // namespace

VM_DEFINE_COMPONENT(WheelAlignment)

void WheelAlignment::describe(Describe<WheelAlignment>& d) {
  d.field("wheelSource", &WheelAlignment::wheelSource)
      .op("WheelAlign", &WheelAlignment::WheelAlign)
      .op("WheelCamber", &WheelAlignment::WheelCamber);
}

void WheelAlignment::Start() { wheelTransform_ = &object(); }

void WheelAlignment::Update() {
  WheelCollider* wheel = sourceOrStop();
  if (!wheel) return;
  spin(*wheel);
  transform().deferPose(*this);
  WheelCamber();
}

void WheelAlignment::OnDisable() {
  // The last frame's pose is placed while its wheel still stands in the world; a wheel that
  // went first (its car deactivated, the scene unloading) has no ground left to place it on.
  const WheelCollider* wheel = wheelSource.get();
  if (wheel && wheel->isActiveAndEnabled())
    transform().settle();
  else
    transform().dropDeferredPose();
}

void WheelAlignment::WheelAlign() {
  WheelCollider* wheel = sourceOrStop();
  if (!wheel) return;
  spin(*wheel);
  applyPose(transform());
}

WheelCollider* WheelAlignment::sourceOrStop() {
  WheelCollider* wheel = wheelSource.get();
  // Without its mesh or its collider there is nothing to place; stop for good rather than fail every frame.
  if (!wheelTransform_ || !wheel) {
    if (!wheel) engine().log().warning("wheel alignment on " + object().name() + " has no wheel collider; disabled");
    setEnabled(false);
    return nullptr;
  }
  return wheel;
}

void WheelAlignment::spin(const WheelCollider& wheel) {
  wheelRotation_ += wheel.rpm() * kRpmToDegreesPerSecond * static_cast<float>(engine().time().deltaTime());
}

void WheelAlignment::applyPose(Transform& mesh) {
  const WheelCollider* wheel = wheelSource.get();
  if (!wheel) return;
  const Transform& collider = wheel->transform();
  const Vec3 c = collider.transformPoint(wheel->center);
  const Vec3 u = collider.up();
  const float s = mesh.localScale().y;
  const float reach = (wheel->suspensionDistance + wheel->radius) * s;

  RaycastHit hit;
  const std::optional<bool> known = wheel->raycastAlongSuspension(c, -u, reach, hit);
  const bool anyHit = known ? *known : engine().physics().raycast(c, -u, reach, hit);
  const bool onGround = anyHit && !hit.isTrigger();
  mesh.setPosition(onGround ? hit.point + u * wheel->radius * s : c - u * wheel->suspensionDistance * s);

  // The roll term takes the quaternion's z component as degrees, as the wheel meshes were made for.
  const Quat rotation = collider.rotation();
  mesh.setRotation(rotation * Quat::euler(wheelRotation_, wheel->steerAngle, rotation.z));
}

void WheelAlignment::WheelCamber() {
  WheelCollider* wheel = wheelSource.get();
  if (!wheel) return;
  Transform& t = wheel->transform();
  // Only a write to the collider's own transform can give it roll.
  if (t.version() == uprightVersion_) return;
  const Vec3 e = t.localEulerAngles();
  if (e.z != 0) {
    // This frame's mesh pose is taken from the collider as it stood, roll and all.
    transform().settle();
    t.setLocalEulerAngles({e.x, e.y, 0});
  }
  uprightVersion_ = t.version();
}

}  // namespace vm
