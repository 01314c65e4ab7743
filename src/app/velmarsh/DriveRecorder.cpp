#include "app/velmarsh/DriveRecorder.h"

#include <nlohmann/json.hpp>

#include "driver/LevelReader.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "play/PlayArea.h"

namespace vm {

VM_DEFINE_COMPONENT(DriveRecorder)

void DriveRecorder::describe(Describe<DriveRecorder>&) {}

// The driver acts in its update, before the car's own update reads the input in the same
// frame, so what it did in this frame is written before this frame's step.
void DriveRecorder::LateUpdate() {
  if (!out) return;
  const DrivingAxes axes = engine().input().driving();
  if (!(axes == axes_)) {
    flushSteps();
    *out << nlohmann::json{{"op", "input"},
                           {"throttle", axes.throttle},
                           {"brake", axes.brake},
                           {"steer", axes.steer},
                           {"handbrake", axes.handbrake}}
                .dump()
         << '\n';
    axes_ = axes;
  }
  // A press of the drive / reverse button shows as its picture turning over.
  const PlayArea* area = LevelReader(engine()).playArea();
  const RawImage* button = area ? area->panels().GearButton.get() : nullptr;
  const RectTransform* picture = button ? button->object().getComponent<RectTransform>() : nullptr;
  if (picture && area == area_ && !(picture->pivot == pivot_)) {
    flushSteps();
    *out << R"({"op":"call","component":"PlayArea","method":"GearClick"})" << '\n';
  }
  area_ = area;
  if (picture) pivot_ = picture->pivot;
  ++pendingFrames_;
}

void DriveRecorder::finish() { flushSteps(); }

void DriveRecorder::flushSteps() {
  if (pendingFrames_ == 0) return;
  *out << nlohmann::json{{"op", "step"}, {"frames", pendingFrames_}}.dump() << '\n';
  pendingFrames_ = 0;
}

}  // namespace vm
