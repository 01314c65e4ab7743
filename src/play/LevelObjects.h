#pragma once

#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/PartField.h"
#include "platform/core/Ref.h"

namespace vm {

class SceneObject;

/// The play scene's level objects, by level object index (0..29): each level's
/// obstacle set and the root of its checkpoints, all inactive until a level is
/// set up. The play area carries them under the game's names.
struct LevelObjects {
  /// Per level object index, the root of that level's checkpoints.
  std::vector<Ref<SceneObject>> AllCheckPoint;
  /// Per level object index, that level's obstacle set.
  std::vector<Ref<SceneObject>> ObstaclePoint;

  /// Activates the obstacle set and the checkpoint root of level object `index`, where the
  /// scene has them. Returns the checkpoint root, or nullptr.
  SceneObject* activate(int index) const;

  /// Lists the level objects as fields of `T`, the front made of this part.
  template <class T>
  static void describeFields(Describe<T>& d) {
    d.field("AllCheckPoint", asFieldOf<T>(&LevelObjects::AllCheckPoint))
        .field("ObstaclePoint", asFieldOf<T>(&LevelObjects::ObstaclePoint));
  }
};

}  // namespace vm
