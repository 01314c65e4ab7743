/*
 * Feeds the player's recording from the component's frame updates and exposes it to inspection and
 * automation. Start points the shared recording at this component's car, Update adds a sample or
 * plays one back as the shared flags say, and OnDisable empties the window. The samples, cursor
 * and flags live in the engine's RewindTimeline, so a change through one TimeKeeper is seen by all
 * others of that engine.
 */
#include "rewind/TimeKeeper.h"

#include <algorithm>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "state/Tags.h"

namespace vm {

VM_DEFINE_COMPONENT(TimeKeeper)

void TimeKeeper::describe(Describe<TimeKeeper>& d) {
  using Self = TimeKeeper;
  // The casts pick the overloads without an argument over the static ones that take an Engine.
  // Each read of a list builds a new one from the samples, while the cursor, flags and references
  // are handed out as the live state itself.
  d.property("counter", [](const Self& c) { return c.counter_; })
      .property("listLimit", [](const Self& c) { return c.settings_.listLimit; })
      .property("timeLimitInSeconds", [](const Self& c) { return c.settings_.timeLimitInSeconds; })
      .op("Rewind", static_cast<void (Self::*)()>(&Self::Rewind))
      .op("Reset", static_cast<void (Self::*)()>(&Self::Reset))
      .op("StopCar", static_cast<void (Self::*)()>(&Self::StopCar))
      .classField("positionVal",
                  [](Engine& e) { return state(e).samples.collect([](const CarPose& p) { return p.position; }); })
      .classField("rotationVal",
                  [](Engine& e) { return state(e).samples.collect([](const CarPose& p) { return p.eulerAngles; }); })
      .classField("velocityVal",
                  [](Engine& e) { return state(e).samples.collect([](const CarPose& p) { return p.velocity; }); })
      .classField("indexVal", [](Engine& e) -> int& { return state(e).indexVal; })
      .classField("isRewinding", [](Engine& e) -> bool& { return state(e).isRewinding; })
      .classField("isRecording", [](Engine& e) -> bool& { return state(e).isRecording; })
      .classField("rewindTill", [](Engine& e) -> int& { return state(e).rewindTill; })
      .classField("transformVal", [](Engine& e) -> Ref<SceneObject>& { return state(e).transformVal; })
      .classField("rb", [](Engine& e) -> Ref<RigidBody>& { return state(e).rb; });
}

TimeKeeper::TimeKeeper(RecorderSettings settings) : settings_(settings) {}

TimeKeeperState& TimeKeeper::state(Engine& engine) { return RewindTimeline::of(engine).player(); }

void TimeKeeper::Rewind(Engine& engine) { RewindTimeline::of(engine).stepPlayerBack(); }

void TimeKeeper::Reset(Engine& engine) { RewindTimeline::of(engine).resetPlayer(); }

void TimeKeeper::StopCar(Engine& engine) {
  TimeKeeperState& s = state(engine);
  SceneObject* car = s.transformVal.get();
  if (car && car->compareTag(tags::kAICar) && s.rb) s.rb->setKinematic(true);
}

void TimeKeeper::Start() {
  // A negative limit is raised to 0 first; cast directly, -1 would become the largest size_t and
  // be asked for as room.
  RewindTimeline::of(engine()).followPlayer(object(), static_cast<std::size_t>(std::max(settings_.listLimit, 0)));
}

void TimeKeeper::Update() {
  Engine& e = engine();
  TimeKeeperState& s = state(e);
  // The recording is class-wide: it follows the car of the last TimeKeeper to start.
  auto capture = [&] { return captureCarPose(s.transformVal ? *s.transformVal : object(), s.rb.get()); };
  // At the default limit of 200, the 200th recorded frame brings indexVal to 200 and drops the
  // oldest sample, leaving 199. The counter stops growing once it reaches the time limit, but
  // recording goes on.
  recorderFrame(s, s.samples, counter_, settings_, e.time().deltaTime(), capture, [&] { Rewind(e); });
}

void TimeKeeper::OnDisable() { Reset(engine()); }

}  // namespace vm
