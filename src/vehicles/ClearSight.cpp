/*
 * Casts a ray along its own forward axis every Update and tells each hit object that has a
 * renderer to be transparent. The AutoTransparent component is added on the first hit and reused
 * afterwards, and the call is repeated each frame the object stays on the ray.
 */
#include "vehicles/ClearSight.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Renderer.h"
#include "vehicles/AutoTransparent.h"

namespace vm {

VM_DEFINE_COMPONENT(ClearSight)

void ClearSight::describe(Describe<ClearSight>& d) { d.field("DistanceToPlayer", &ClearSight::DistanceToPlayer); }

void ClearSight::Update() {
  const auto hits = engine().physics().raycastAll(transform().position(), transform().forward(), DistanceToPlayer);
  for (const RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    SceneObject& blocker = hit.collider->object();
    if (!blocker.getComponent<Renderer>()) continue;
    AutoTransparent* fade = blocker.getComponent<AutoTransparent>();
    if (!fade) fade = &blocker.addComponent<AutoTransparent>();
    fade->BeTransparent();
  }
}

}  // namespace vm
