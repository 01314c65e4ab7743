#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Texture.h"

namespace vm {

/// A UI picture that can be drawn partly filled (progress bars).
class Image : public Component {
  VM_COMPONENT(Image)
 public:
  std::optional<Texture> sprite;
  Color color = Color::white();

  /// Share of the picture drawn, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Clamped into 0..1.
  void setFillAmount(float amount);

  void reportState(nlohmann::json& out) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace vm
