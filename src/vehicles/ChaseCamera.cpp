/*
 * Places its own object behind and above the target in LateUpdate, turned by a yaw that eases
 * towards the car's heading. Awake finds or creates the child view, which moves along because it
 * hangs below this object. Enabling publishes the component in the engine's class state, where
 * instance() reads it. With no target, LateUpdate leaves the pose as it was.
 */
#include "vehicles/ChaseCamera.h"

#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Camera.h"

namespace vm {

namespace {

/// Signed difference `to - from` in degrees, the short way round.
float angleDelta(float from, float to) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

VM_DEFINE_COMPONENT(ChaseCamera)

void ChaseCamera::describe(Describe<ChaseCamera>& d) {
  d.field("target", &ChaseCamera::target)
      .field("orbitDistance", &ChaseCamera::orbitDistance)
      .field("orbitHeight", &ChaseCamera::orbitHeight)
      .field("orbitYaw", &ChaseCamera::orbitYaw)
      .field("orbitPitch", &ChaseCamera::orbitPitch)
      .field("viewAngle", &ChaseCamera::viewAngle)
      .field("followSharpness", &ChaseCamera::followSharpness);
  d.op("Follow", &ChaseCamera::followNamed);
  d.classField("instance", [](Engine& e) -> Ref<ChaseCamera>& { return e.classState<Shared>().instance; });
}

Camera* ChaseCamera::camera() const { return camera_.get(); }

ChaseCamera* ChaseCamera::instance(Engine& engine) { return engine.classState<Shared>().instance.get(); }

void ChaseCamera::Awake() {
  Camera* view = object().getComponentInChildren<Camera>(Visit::All);
  if (!view) view = &engine().createObject("Chase View", &object()).addComponent<Camera>();
  camera_ = view;
}

void ChaseCamera::OnEnable() { engine().classState<Shared>().instance = this; }

void ChaseCamera::OnDisable() {
  auto& shared = engine().classState<Shared>();
  // Another camera may have been enabled since and taken the slot, so only the current holder
  // clears it.
  if (shared.instance.get() == this) shared.instance.reset();
}

void ChaseCamera::Follow(SceneObject& car) {
  target = &car;
  snap_ = true;
}

void ChaseCamera::followNamed(std::string name) {
  if (SceneObject* car = engine().find(name))
    Follow(*car);
  else
    engine().log().warning("chase camera: no active object named " + name + " to follow");
}

void ChaseCamera::LateUpdate() {
  SceneObject* car = target.get();
  if (!car) return;
  const Transform& t = car->transform();
  const float wanted = t.eulerAngles().y + orbitYaw + viewAngle;
  // The flag starts true, so the first target is taken up without a swing even when set through
  // the field.
  if (snap_) {
    yaw_ = wanted;
    snap_ = false;
  } else {
    const float dt = static_cast<float>(engine().time().deltaTime());
    // The exponential makes the swing independent of frame rate: sharpness 5 and 0.02 s close
    // about 9.5% of the gap.
    yaw_ += angleDelta(yaw_, wanted) * (1.0f - std::exp(-followSharpness * dt));
  }
  const Quat view = Quat::euler(orbitPitch, yaw_, 0);
  const Vec3 position = t.position() + Vec3{0, orbitHeight, 0} - view.rotate(Vec3::forward()) * orbitDistance;
  transform().setPositionAndRotation(position, view);
}

}  // namespace vm
