/*
 * Caches component lookups per car and drops the whole cache when the engine's scene change count
 * differs from the one last seen.
 */
#include "driver/TrafficParts.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/AICarDriving.h"
#include "vehicles/AITrigger.h"

namespace vm {

const TrafficParts::Parts& TrafficParts::of(const SceneObject& car) {
  const std::uint64_t now = engine_.sceneChanges();
  if (atChange_ != now) {
    byCar_.clear();
    atChange_ = now;
  }
  // Only a newly added entry is looked up; absent components stay cached as null too, so they are
  // not searched for again.
  auto [entry, added] = byCar_.try_emplace(&car);
  Parts& parts = entry->second;
  if (added) {
    parts.body = car.getComponent<RigidBody>();
    parts.box = car.getComponent<BoxCollider>();
    parts.driving = car.getComponent<AICarDriving>();
    for (const auto& child : car.children())
      if (child->getComponent<AITrigger>() && child->activeInHierarchy()) parts.trigger = child.get();
  }
  return parts;
}

}  // namespace vm
