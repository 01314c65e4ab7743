#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace vm {

class SceneObject;

/// The parking place appears when this many checkpoints of the route are left to pass.
inline constexpr int kCheckpointsLeftWhenParkingShows = 3;

/// A level's chain of checkpoints and how its markers move on: the one to
/// drive through is tagged "CheckPoint" and green, the one after it is shown
/// orange and untagged, the rest are hidden.
class CheckpointRoute {
 public:
  /// The marker colours: the checkpoint to pass and the one shown ahead.
  struct Colours {
    Color next;
    Color ahead;
  };

  /// The checkpoints under `root` named "CheckPoint", in route order (active ones only).
  static std::vector<Ref<SceneObject>> collect(SceneObject& root);

  /// Hides every checkpoint, then marks the first to pass and shows the second ahead.
  static void showStart(const std::vector<Ref<SceneObject>>& route, const Colours& colours);

  /// Passes checkpoint `passed` (an index into `route`) and moves the markers on.
  /// Returns the index of the checkpoint to pass next; `passed` itself when every one is passed already.
  static int pass(const std::vector<Ref<SceneObject>>& route, int passed, const Colours& colours);

  /// True when passing checkpoint `passed` of `count` leaves just enough to show the parking place.
  static bool parkingShowsAfter(int passed, int count) {
    return count - (passed + 1) == kCheckpointsLeftWhenParkingShows;
  }
};

}  // namespace vm
