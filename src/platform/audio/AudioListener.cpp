/*
 * Picks the listener that is heard and warns when enabling one leaves several enabled. Both work
 * on a list built afresh at each call, so no registry has to be kept in step as listeners come and
 * go.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"

namespace vm {

namespace {

std::vector<AudioListener*> liveListeners(Engine& engine) {
  std::vector<AudioListener*> live;
  for (AudioListener* l : engine.findObjectsOfType<AudioListener>())
    if (l->enabled()) live.push_back(l);
  return live;
}

}  // namespace

VM_DEFINE_COMPONENT(AudioListener)

void AudioListener::describe(Describe<AudioListener>&) {}

AudioListener* AudioListener::current(Engine& engine) {
  const auto live = liveListeners(engine);
  return live.empty() ? nullptr : live.front();
}

void AudioListener::OnEnable() {
  // The listener being enabled is counted too, so 1 is the normal result.
  const std::size_t count = liveListeners(engine()).size();
  if (count > 1)
    engine().log().warning("There are " + std::to_string(count) +
                           " audio listeners in the scene. Please ensure there is always exactly one audio listener "
                           "in the scene.");
}

void AudioListener::reportState(nlohmann::json& out) const { out["listener"] = enabled(); }

}  // namespace vm
