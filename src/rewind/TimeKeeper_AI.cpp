/*
 * Records one traffic car's pose together with its driver's waypoint index, and plays both back.
 * The component keeps its own window, cursor and flags, while RewindTimeline switches them for the
 * traffic as a whole, reaching the cars that joined in OnEnable. Start looks up the body and
 * driver that Update and Rewind use. Rewind serves both the automatic rewind, stepping from
 * Update, and the scrub, called by the timeline.
 */
#include "rewind/TimeKeeper_AI.h"

#include <algorithm>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "rewind/RewindTimeline.h"
#include "rewind/RewindableDriver.h"
#include "state/Tags.h"

namespace vm {

VM_DEFINE_COMPONENT(TimeKeeper_AI)

void TimeKeeper_AI::describe(Describe<TimeKeeper_AI>& d) {
  using Self = TimeKeeper_AI;
  d.property("positionVal",
             [](const Self& c) { return c.samples_.collect([](const auto& s) { return s.pose.position; }); })
      .property("rotationVal",
                [](const Self& c) { return c.samples_.collect([](const auto& s) { return s.pose.eulerAngles; }); })
      .property("velocityVal",
                [](const Self& c) { return c.samples_.collect([](const auto& s) { return s.pose.velocity; }); })
      .property("current_objVal",
                [](const Self& c) { return c.samples_.collect([](const auto& s) { return s.currentObj; }); })
      .field("indexVal", &Self::indexVal)
      .property("counter", [](const Self& c) { return c.counter_; })
      .field("isRewinding", &Self::isRewinding)
      .field("isRecording", &Self::isRecording)
      .property("listLimit", [](const Self& c) { return c.settings_.listLimit; })
      .property("timeLimitInSeconds", [](const Self& c) { return c.settings_.timeLimitInSeconds; })
      .field("rewindTill", &Self::rewindTill)
      .field("AICar", &Self::AICar)
      .op("Rewind", &Self::Rewind)
      .op("Reset", &Self::Reset);
}

TimeKeeper_AI::TimeKeeper_AI(RecorderSettings settings) : settings_(settings) {
  samples_.reserve(static_cast<std::size_t>(std::max(settings_.listLimit, 0)));
}

void TimeKeeper_AI::OnEnable() { RewindTimeline::of(engine()).join(*this); }

void TimeKeeper_AI::Start() {
  startRecorder(*this, object().compareTag(tags::kAICar));
  transformVal_ = &object();
  rb_ = object().getComponent<RigidBody>();
  AICar = object().getComponent<RewindableDriver>();
}

void TimeKeeper_AI::Update() {
  auto capture = [&] {
    const RewindableDriver* driver = AICar.get();
    // A car without a driver records index 0 so that its samples still line up with its poses.
    return AICarSample{captureCarPose(object(), rb_.get()), driver ? driver->waypointIndex() : 0};
  };
  recorderFrame(*this, samples_, counter_, settings_, engine().time().deltaTime(), capture, [&] { Rewind(); });
}

void TimeKeeper_AI::OnDisable() {
  RewindTimeline::of(engine()).leave(*this);
  // The window is dropped on disabling, so a car enabled again does not play back samples from
  // before the gap.
  Reset();
}

void TimeKeeper_AI::Rewind() {
  // A scrub sets only the player's cursor; a car that is not rewinding by itself follows it.
  const int cursor = isRewinding ? indexVal : RewindTimeline::of(engine()).player().indexVal;
  // This also overwrites the car's own cursor, even when no sample is found. A car holding 40
  // samples that follows a player cursor of 150 gets indexVal 149 and a null sample, and stays
  // where it is.
  const AICarSample* sample = stepBack(*this, samples_, cursor);
  SceneObject* car = transformVal_.get();
  if (!sample || !car) return;
  applyCarPose(*car, rb_.get(), sample->pose);
  // The waypoint index goes back with the pose; otherwise a car carried back would keep the index
  // of a waypoint it had not yet turned to at that point.
  if (RewindableDriver* driver = AICar.get()) driver->setWaypointIndex(sample->currentObj);
}

void TimeKeeper_AI::Reset() { resetRecorder(*this, samples_); }

}  // namespace vm
