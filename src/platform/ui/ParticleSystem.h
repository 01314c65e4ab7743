#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vm {

/// A particle effect; the game sets only the colour its particles start with.
class ParticleSystem : public Component {
  VM_COMPONENT(ParticleSystem)
 public:
  Color startColor = Color::white();

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
