#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Shader.h"

namespace vm {

/// The look of a drawn object: a shader and a colour. Each renderer owns its material.
struct Material {
  Shader shader{"Standard"};
  Color color = Color::white();
  bool operator==(const Material&) const = default;
};

/// Draws its object's mesh with its material; disabled, the object is not drawn.
class Renderer : public Component {
  VM_COMPONENT(Renderer)
 public:
  Material material;

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
