#pragma once

#include "platform/core/Component.h"

namespace vm {

/// The ears of the run: sound is heard from this object. There should be
/// exactly one; enabling a second one while another is active logs a warning
/// and the first one found (in scene order) is the one heard.
class AudioListener : public Component {
  VM_COMPONENT(AudioListener)
 public:
  /// The listener heard: the first active, enabled one in scene order, or nullptr.
  static AudioListener* current(Engine& engine);

  void OnEnable() override;
  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
