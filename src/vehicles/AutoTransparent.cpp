#include "vehicles/AutoTransparent.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/ui/Renderer.h"

namespace vm {

VM_DEFINE_COMPONENT(AutoTransparent)

void AutoTransparent::describe(Describe<AutoTransparent>& d) {
  d.property("m_Transparency", [](const AutoTransparent& a) {
     return a.m_Transparency;
   }).op("BeTransparent", &AutoTransparent::BeTransparent);
}

void AutoTransparent::BeTransparent() {
  m_Transparency = m_TargetTransparancy;
  if (m_OldShader) return;
  Renderer* renderer = object().getComponent<Renderer>();
  if (!renderer) return;
  m_OldShader = renderer->material.shader;
  m_OldColor = renderer->material.color;
  if (auto transparent = Shader::find(engine(), "Transparent/Diffuse")) renderer->material.shader = *transparent;
}

void AutoTransparent::Update() {
  Renderer* renderer = object().getComponent<Renderer>();
  if (m_Transparency < 1.0f) {
    if (renderer) renderer->material.color.a = m_Transparency;
  } else {
    if (renderer && m_OldShader) {
      renderer->material.shader = *m_OldShader;
      renderer->material.color = m_OldColor;
    }
    engine().destroy(*this);
  }
  m_Transparency += (1.0f - m_TargetTransparancy) * static_cast<float>(engine().time().deltaTime()) / m_FallOff;
}

}  // namespace vm
