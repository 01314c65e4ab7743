/*
 * Switches on the scene objects of one level by index, treating an index outside a list like an
 * empty entry.
 */
#include "play/LevelObjects.h"

#include "platform/core/SceneObject.h"

namespace vm {

namespace {

SceneObject* at(const std::vector<Ref<SceneObject>>& list, int index) {
  const auto i = static_cast<std::size_t>(index);
  return index >= 0 && i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

// The two lists are looked up separately, so a missing obstacle set does not keep the checkpoints
// from being activated.
SceneObject* LevelObjects::activate(int index) const {
  if (SceneObject* obstacles = at(ObstaclePoint, index)) obstacles->setActive(true);
  SceneObject* root = at(AllCheckPoint, index);
  if (root) root->setActive(true);
  return root;
}

}  // namespace vm
