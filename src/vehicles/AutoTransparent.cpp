/*
 * Swaps an object's shader for a see-through one, raises the opacity frame by frame, then restores
 * the saved look and destroys the component. Repeated BeTransparent calls hold the fade back.
 */
#include "vehicles/AutoTransparent.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/ui/Renderer.h"

namespace vm {

VM_DEFINE_COMPONENT(AutoTransparent)

void AutoTransparent::describe(Describe<AutoTransparent>& d) {
  d.property("m_Transparency", [](const AutoTransparent& a) {
     return a.transparency_;
   }).op("BeTransparent", &AutoTransparent::BeTransparent);
}

void AutoTransparent::BeTransparent() {
  transparency_ = m_TargetTransparancy;
  // The look is saved once; a second save would take the see-through shader for the original.
  if (oldShader_) return;
  Renderer* renderer = object().getComponent<Renderer>();
  if (!renderer) return;
  oldShader_ = renderer->material.shader;
  oldColor_ = renderer->material.color;
  if (auto transparent = Shader::find(engine(), "Transparent/Diffuse")) renderer->material.shader = *transparent;
}

void AutoTransparent::Update() {
  Renderer* renderer = object().getComponent<Renderer>();
  if (transparency_ < 1.0f) {
    if (renderer) renderer->material.color.a = transparency_;
  } else {
    if (renderer && oldShader_) {
      renderer->material.shader = *oldShader_;
      renderer->material.color = oldColor_;
    }
    engine().destroy(*this);
  }
  // Added after use, so a frame shows the earlier value. A 0.02 s frame adds 0.7 * 0.02 / 0.1 =
  // 0.14.
  transparency_ += (1.0f - m_TargetTransparancy) * static_cast<float>(engine().time().deltaTime()) / m_FallOff;
}

}  // namespace vm
