/*
 * Exposes the particles' starting colour by name and reports it as JSON under the key
 * `startColour`.
 */
#include "platform/ui/ParticleSystem.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::describe(Describe<ParticleSystem>& d) { d.field("startColor", &ParticleSystem::startColor); }

void ParticleSystem::reportState(nlohmann::json& out) const { out["startColour"] = reflect::toJson(startColor); }

}  // namespace vm
