#pragma once

#include <utility>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/PartField.h"
#include "platform/core/Ref.h"

namespace vm {

class SceneObject;

/// The play scene's level objects, by level object index (0..29): each level's
/// obstacle set and the root of its checkpoints, all inactive until a level is
/// set up. The play area carries them under the game's names; only the front made
/// of it reaches them.
class LevelObjects {
 public:
  /// Takes the scene's level objects: per level object index, its obstacle set and its checkpoint root
  /// (nullptr where the scene has none).
  void holdLevels(std::vector<Ref<SceneObject>> obstacleSets, std::vector<Ref<SceneObject>> checkpointRoots) {
    ObstaclePoint = std::move(obstacleSets);
    AllCheckPoint = std::move(checkpointRoots);
  }
  /// Per level object index, that level's obstacle set.
  const std::vector<Ref<SceneObject>>& obstacleSets() const { return ObstaclePoint; }
  /// Per level object index, the root of that level's checkpoints.
  const std::vector<Ref<SceneObject>>& checkpointRoots() const { return AllCheckPoint; }

  /// Activates the obstacle set and the checkpoint root of level object `index`, where the
  /// scene has them. Returns the checkpoint root, or nullptr.
  SceneObject* activate(int index) const;

  /// Lists the level objects as fields of `T`, the front made of this part.
  template <class T>
  static void describeFields(Describe<T>& d) {
    d.field("AllCheckPoint", asFieldOf<T>(&LevelObjects::AllCheckPoint))
        .field("ObstaclePoint", asFieldOf<T>(&LevelObjects::ObstaclePoint));
  }

 protected:
  /// Per level object index, the root of that level's checkpoints.
  std::vector<Ref<SceneObject>> AllCheckPoint;
  /// Per level object index, that level's obstacle set.
  std::vector<Ref<SceneObject>> ObstaclePoint;
};

}  // namespace vm
