/*
 * Moves the player's recording and the traffic cars' recorders between recording, playback and
 * driving. Much of this is setting flags and cursors, which the recorders act on in their own
 * frame updates. A rewind runs freeze, startAutomaticRewind, scrubTo as often as needed, then
 * resume, which empties the windows. The phase notes the last move but is not checked here, so
 * callers keep the order.
 */
#include "rewind/RewindTimeline.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "rewind/RecorderWindow.h"
#include "rewind/RewindableDriver.h"
#include "rewind/TimeKeeper_AI.h"
#include "state/Tags.h"

namespace vm {

namespace {

void setKinematic(Component& car, bool kinematic) {
  if (auto* body = car.object().getComponent<RigidBody>()) body->setKinematic(kinematic);
}

}  // namespace

RewindTimeline& RewindTimeline::of(Engine& engine) { return engine.classState<RewindTimeline>(); }

// Returns a copy without dead references, so join or leave may change traffic_ while a caller
// loops over the result.
std::vector<Ref<TimeKeeper_AI>> RewindTimeline::traffic() const {
  std::vector<Ref<TimeKeeper_AI>> live;
  for (const Ref<TimeKeeper_AI>& recorder : traffic_)
    if (recorder) live.push_back(recorder);
  return live;
}

void RewindTimeline::join(TimeKeeper_AI& recorder) {
  std::erase_if(traffic_, [](const Ref<TimeKeeper_AI>& r) { return !r; });
  if (std::find(traffic_.begin(), traffic_.end(), &recorder) == traffic_.end()) traffic_.emplace_back(&recorder);
}

void RewindTimeline::leave(TimeKeeper_AI& recorder) {
  std::erase_if(traffic_, [&](const Ref<TimeKeeper_AI>& r) { return !r || r.get() == &recorder; });
}

void RewindTimeline::followPlayer(SceneObject& car, std::size_t window) {
  const bool recording = car.compareTag(tags::kAICar);
  startRecorder(player_, recording);
  player_.transformVal = &car;
  player_.rb = car.getComponent<RigidBody>();
  player_.samples.reserve(window);
  phase_ = recording ? RewindPhase::Recording : RewindPhase::Idle;
}

void RewindTimeline::startRecording() {
  player_.isRecording = true;
  phase_ = RewindPhase::Recording;
}

void RewindTimeline::freeze() {
  for (const Ref<TimeKeeper_AI>& ref : traffic()) {
    TimeKeeper_AI& recorder = *ref;
    // Playback needs recording off: below the limit, recordSample would raise indexVal each frame
    // and cancel the step back.
    recorder.isRecording = false;
    setKinematic(recorder, true);
    if (RewindableDriver* driver = recorder.AICar.get()) driver->holdForRewind();
  }
  player_.isRecording = false;
  phase_ = RewindPhase::Frozen;
}

int RewindTimeline::startAutomaticRewind() {
  for (const Ref<TimeKeeper_AI>& ref : traffic()) {
    TimeKeeper_AI& recorder = *ref;
    recorder.isRewinding = true;
    recorder.indexVal -= 1;
    if (RewindableDriver* driver = recorder.AICar.get()) driver->carryBack();
    // Taken after the decrement. With a limit of 200, a full window holds 199 samples at indexVal
    // 200: the cursor becomes 199, the first step applies sample 198, the newest, and playback
    // holds at 99. An empty window gives cursor -1 and hold point 0, so the next frame ends the
    // rewind.
    recorder.rewindTill = recorder.indexVal / 2;
  }
  player_.indexVal -= 1;
  player_.rewindTill = player_.indexVal / 2;
  player_.isRewinding = true;
  phase_ = RewindPhase::AutomaticRewind;
  return player_.indexVal;
}

void RewindTimeline::scrubTo(int index) {
  // Set before the loop, since a traffic car not rewinding by itself reads the player's cursor.
  player_.indexVal = index;
  stepPlayerBack();
  for (const Ref<TimeKeeper_AI>& ref : traffic()) ref->Rewind();
  phase_ = RewindPhase::Scrubbing;
}

void RewindTimeline::resume() {
  for (const Ref<TimeKeeper_AI>& ref : traffic()) {
    TimeKeeper_AI& recorder = *ref;
    setKinematic(recorder, false);
    recorder.Reset();
    if (RewindableDriver* driver = recorder.AICar.get()) driver->driveOn();
  }
  if (RigidBody* body = player_.rb.get()) body->setKinematic(false);
  resetPlayer();
  phase_ = RewindPhase::Resumed;
}

void RewindTimeline::stepPlayerBack() {
  const CarPose* pose = stepBack(player_, player_.samples, player_.indexVal);
  if (SceneObject* car = player_.transformVal.get(); pose && car) applyCarPose(*car, player_.rb.get(), *pose);
}

void RewindTimeline::resetPlayer() { resetRecorder(player_, player_.samples); }

}  // namespace vm
