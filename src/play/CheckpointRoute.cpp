#include "play/CheckpointRoute.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ParticleSystem.h"
#include "state/Tags.h"

namespace vm {

namespace {

/// The object name of every checkpoint volume of a route.
constexpr char kCheckpointName[] = "CheckPoint";

void mark(SceneObject& checkpoint, const char* tag, const Color& colour) {
  checkpoint.setTag(tag);
  if (auto* particles = checkpoint.getComponentInChildren<ParticleSystem>(Visit::All)) particles->startColor = colour;
}

void show(SceneObject& checkpoint, const char* tag, const Color& colour) {
  checkpoint.setActive(true);
  mark(checkpoint, tag, colour);
}

SceneObject& at(const std::vector<Ref<SceneObject>>& route, int index) {
  return *route[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<Ref<SceneObject>> CheckpointRoute::collect(SceneObject& root) {
  std::vector<Ref<SceneObject>> route;
  root.walk(
      [&](SceneObject& o) {
        if (o.name() == kCheckpointName) route.emplace_back(&o);
      },
      Visit::ActiveOnly);
  return route;
}

void CheckpointRoute::showStart(const std::vector<Ref<SceneObject>>& route, const Colours& colours) {
  for (const Ref<SceneObject>& checkpoint : route) checkpoint->setActive(false);
  const int n = static_cast<int>(route.size());
  if (n > 0) show(at(route, 0), tags::kCheckPoint, colours.next);
  if (n > 1) show(at(route, 1), tags::kUntagged, colours.ahead);
}

int CheckpointRoute::pass(const std::vector<Ref<SceneObject>>& route, int passed, const Colours& colours) {
  const int n = static_cast<int>(route.size());
  if (passed >= n) return passed;  // every checkpoint is passed already
  at(route, passed).setActive(false);
  // The one ahead is shown already; it only turns green and takes the tag.
  if (passed + 1 < n) mark(at(route, passed + 1), tags::kCheckPoint, colours.next);
  if (passed + 2 < n) show(at(route, passed + 2), tags::kUntagged, colours.ahead);
  return passed + 1;
}

}  // namespace vm
