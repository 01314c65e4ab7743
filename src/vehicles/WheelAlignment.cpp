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
  WheelAlign();
  WheelCamber();
}

void WheelAlignment::WheelAlign() {
  SceneObject* mesh = wheelTransform_.get();
  WheelCollider* wheel = wheelSource.get();
  // Without its mesh or its collider there is nothing to place; stop for good rather than fail every frame.
  if (!mesh || !wheel) {
    if (!wheel) engine().log().warning("wheel alignment on " + object().name() + " has no wheel collider; disabled");
    setEnabled(false);
    return;
  }
  const Transform& collider = wheel->transform();
  const Vec3 c = collider.transformPoint(wheel->center);
  const Vec3 u = collider.up();
  const float s = mesh->transform().localScale().y;

  RaycastHit hit;
  const bool onGround =
      engine().physics().raycast(c, -u, (wheel->suspensionDistance + wheel->radius) * s, hit) && !hit.isTrigger();
  mesh->transform().setPosition(onGround ? hit.point + u * wheel->radius * s : c - u * wheel->suspensionDistance * s);

  wheelRotation_ += wheel->rpm() * kRpmToDegreesPerSecond * static_cast<float>(engine().time().deltaTime());
  // The roll term takes the quaternion's z component as degrees, as the wheel meshes were made for.
  const Quat rotation = collider.rotation();
  mesh->transform().setRotation(rotation * Quat::euler(wheelRotation_, wheel->steerAngle, rotation.z));
}

void WheelAlignment::WheelCamber() {
  WheelCollider* wheel = wheelSource.get();
  if (!wheel) return;
  Transform& t = wheel->transform();
  const Vec3 e = t.localEulerAngles();
  t.setLocalEulerAngles({e.x, e.y, 0});
}

}  // namespace vm
