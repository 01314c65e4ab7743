/*
 * Exposes the material's shader name and colour; the state report adds the component's enabled
 * flag under `rendered`.
 */
#include "platform/ui/Renderer.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(Renderer)

void Renderer::describe(Describe<Renderer>& d) {
  d.property("shader", [](const Renderer& r) {
     return r.material.shader.name;
   }).property("color", [](const Renderer& r) { return r.material.color; });
}

void Renderer::reportState(nlohmann::json& out) const {
  out["shader"] = material.shader.name;
  out["materialColour"] = reflect::toJson(material.color);
  out["rendered"] = enabled();
}

}  // namespace vm
