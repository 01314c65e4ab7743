#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Shader.h"

namespace vm {

/// Makes an object that blocks the view of the car semi-transparent, and
/// fades it back to its own look a tenth of a second after it stops blocking.
/// Added at run time by ClearSight; removes itself once faded back.
class AutoTransparent : public Component {
  VM_COMPONENT(AutoTransparent)
 public:
  /// Opacity while in the way.
  static constexpr float m_TargetTransparancy = 0.3f;
  /// Seconds to fade back from the target opacity to 1.
  static constexpr float m_FallOff = 0.1f;

  /// The object is in the way this frame: back to the target opacity.
  void BeTransparent();
  void Update() override;

  float transparency() const { return transparency_; }

 private:
  std::optional<Shader> oldShader_;
  Color oldColor_ = Color::black();
  float transparency_ = 0.3f;
};

}  // namespace vm
