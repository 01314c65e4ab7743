/*
 * Turns a scene object into JSON: its name and active flag come first, then each component not yet
 * destroyed adds its state to the same JSON object.
 */
#include "platform/core/Describe.h"

#include "platform/core/SceneObject.h"

namespace vm::reflect {

const SceneObject* objectOf(const Component* component) { return component ? &component->object() : nullptr; }

nlohmann::json describeReference(const SceneObject* object) {
  if (!object) return nullptr;
  nlohmann::json out = {{"name", object->name()}, {"active", object->activeInHierarchy()}};
  for (const auto& c : object->components())
    if (!c->isDestroyed()) c->reportState(out);
  return out;
}

}  // namespace vm::reflect
