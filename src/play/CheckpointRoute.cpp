/*
 * Moves a route's markers along as its checkpoints are passed. begin() collects the checkpoints
 * and shows the first two, and each successful passNext() hides the one passed, promotes the one
 * ahead and reveals the one after that. Both rely on the order of CheckPoint, which is the order
 * in which the walk met the objects.
 */
#include "play/CheckpointRoute.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ParticleSystem.h"
#include "state/Tags.h"

namespace vm {

namespace {

void mark(SceneObject& checkpoint, const char* tag, const Color& colour) {
  checkpoint.setTag(tag);
  if (auto* particles = checkpoint.getComponentInChildren<ParticleSystem>(Visit::All)) particles->startColor = colour;
}

void show(SceneObject& checkpoint, const char* tag, const Color& colour) {
  checkpoint.setActive(true);
  mark(checkpoint, tag, colour);
}

}  // namespace

void CheckpointRoute::begin(SceneObject* root, SceneObject* parkingPlace) {
  // Drops the previous route first; without a root the list stays empty and complete() holds at
  // once.
  CheckPoint.clear();
  if (root)
    root->walk(
        [&](SceneObject& o) {
          if (o.name() == kCheckpointName) CheckPoint.emplace_back(&o);
        },
        Visit::ActiveOnly);
  // Runs after the walk, which visits active objects only, so hiding them cannot affect which ones
  // are found.
  for (const Ref<SceneObject>& checkpoint : CheckPoint) checkpoint->setActive(false);
  if (CheckPoint.size() > 0) show(*CheckPoint[0], tags::kCheckPoint, Green);
  if (CheckPoint.size() > 1) show(*CheckPoint[1], tags::kUntagged, Orange);
  ParkingPlace = parkingPlace;
  if (parkingPlace) parkingPlace->setActive(false);
}

bool CheckpointRoute::passNext() {
  // The index may have been set from outside (the automation protocol): out of range passes nothing.
  if (CurrentCheckPoint < 0 || complete()) return false;
  const auto passed = static_cast<std::size_t>(CurrentCheckPoint);
  const std::size_t count = CheckPoint.size();
  CheckPoint[passed]->setActive(false);
  // The one ahead is shown already; it only turns green and takes the tag.
  if (passed + 1 < count) mark(*CheckPoint[passed + 1], tags::kCheckPoint, Green);
  // With five checkpoints, passing index 0 turns index 1 green and shows index 2 in orange; near
  // the end the bounds tests skip what does not exist.
  if (passed + 2 < count) show(*CheckPoint[passed + 2], tags::kUntagged, Orange);
  ++CurrentCheckPoint;
  // With five checkpoints this holds on passing index 1, as 5 - 1 - 1 = 3.
  if (static_cast<int>(count - passed - 1) == kCheckpointsLeftWhenParkingShows)
    if (SceneObject* place = ParkingPlace.get()) place->setActive(true);
  return true;
}

}  // namespace vm
