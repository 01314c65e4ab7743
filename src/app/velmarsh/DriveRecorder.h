#pragma once

#include <cstdint>
#include <ostream>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace vm {

class PlayArea;

/// Writes what the built-in driver does, frame by frame, as automation requests that play it
/// again: the driving axes it holds and its presses of the drive / reverse button, between
/// `step` requests. Kept across scene loads from the moment the level is entered, so the
/// requests start with the level's own load; replayed with the same seed and frame time, in
/// the window or headless, they drive the same run.
class DriveRecorder : public Component {
  VM_COMPONENT(DriveRecorder)
 public:
  /// Where the requests go; set before the first frame.
  std::ostream* out = nullptr;

  void LateUpdate() override;
  /// Writes the frames not yet written; call once the run is over.
  void finish();

 private:
  void flushSteps();

  std::uint64_t pendingFrames_ = 0;
  DrivingAxes axes_{};
  const PlayArea* area_ = nullptr;
  Vec2 pivot_{};
};

}  // namespace vm
