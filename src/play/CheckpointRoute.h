#pragma once

#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/PartField.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace vm {

class SceneObject;

/// The object name of every checkpoint volume of a route.
inline constexpr char kCheckpointName[] = "CheckPoint";

/// The parking place appears when this many checkpoints of the route are left to pass.
inline constexpr int kCheckpointsLeftWhenParkingShows = 3;

/// A level's chain of checkpoints and how its markers move on: the one to
/// drive through is tagged "CheckPoint" and green, the one after it is shown
/// orange and untagged, the rest are hidden; the parking place shows when
/// three are left. The play area carries these fields under the game's names;
/// only the front made of it reaches them.
class CheckpointRoute {
 public:
  /// Takes the checkpoints named "CheckPoint" under `root` (active ones, in order; none
  /// without a root), marks the first two and hides `parkingPlace` until the end of the
  /// route comes near.
  void begin(SceneObject* root, SceneObject* parkingPlace);
  /// Passes the green checkpoint and moves the markers on; false when every one is passed already.
  bool passNext();
  /// Every checkpoint is passed.
  bool complete() const { return CurrentCheckPoint >= static_cast<int>(CheckPoint.size()); }

  /// The checkpoints in route order.
  const std::vector<Ref<SceneObject>>& checkpoints() const { return CheckPoint; }
  /// Index of the checkpoint to pass next (see `CurrentCheckPoint`).
  int nextCheckpoint() const { return CurrentCheckPoint; }
  const Ref<SceneObject>& parkingPlace() const { return ParkingPlace; }
  /// Marker colour of the checkpoint to pass.
  const Color& passMarker() const { return Green; }
  /// Marker colour of the checkpoint shown ahead.
  const Color& aheadMarker() const { return Orange; }

  /// Lists the route's fields as fields of `T`, the front made of this part.
  template <class T>
  static void describeFields(Describe<T>& d) {
    d.field("CheckPoint", asFieldOf<T>(&CheckpointRoute::CheckPoint))
        .field("CurrentCheckPoint", asFieldOf<T>(&CheckpointRoute::CurrentCheckPoint))
        .field("ParkingPlace", asFieldOf<T>(&CheckpointRoute::ParkingPlace))
        .field("Green", asFieldOf<T>(&CheckpointRoute::Green))
        .field("Orange", asFieldOf<T>(&CheckpointRoute::Orange));
  }

 protected:
  /// The current level's checkpoints in route order, built at setup.
  std::vector<Ref<SceneObject>> CheckPoint;
  /// Index of the checkpoint to pass next; the count of checkpoints once every one is passed.
  int CurrentCheckPoint = 0;
  Ref<SceneObject> ParkingPlace;
  /// Marker colour of the checkpoint to pass.
  Color Green = Color::rgba8(0, 255, 0);
  /// Marker colour of the checkpoint shown ahead.
  Color Orange = Color::rgba8(255, 165, 0);
};

}  // namespace vm
