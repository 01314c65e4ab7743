/*
 * Answers tag lookups from a list per tag, refilled by a walk over the active objects when the
 * engine's change count differs from the stored one.
 */
#include "platform/core/TagIndex.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace vm {

const std::vector<SceneObject*>& TagIndex::tagged(const std::string& tag) {
  const std::uint64_t now = engine_.sceneChanges();
  auto [entry, added] = byTag_.try_emplace(tag);
  Found& found = entry->second;
  // A new entry starts with atChange 0, which could equal the current count, so added is tested
  // too.
  if (added || found.atChange != now) {
    found.objects.clear();
    engine_.walkActive([&](SceneObject& o) {
      if (o.tag() == tag) found.objects.push_back(&o);
    });
    found.atChange = now;
  }
  return found.objects;
}

}  // namespace vm
