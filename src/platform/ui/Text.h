/*
 * Declares a label component: a string and a color, white until set, that reports its state as
 * JSON.
 */
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vm {

/// A text label.
class Text : public Component {
  VM_COMPONENT(Text)
 public:
  std::string text;
  Color color = Color::white();

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
