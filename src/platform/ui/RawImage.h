#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Texture.h"

namespace vm {

/// A picture on the UI (a poster, a star), tinted by its colour.
class RawImage : public Component {
  VM_COMPONENT(RawImage)
 public:
  /// The picture shown; none draws only the colour.
  std::optional<Texture> texture;
  Color color = Color::white();

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
