#pragma once

#include "platform/core/Component.h"

namespace vm {

/// Marks an AI car's trigger volume in the scene; it has no behaviour.
class AITrigger : public Component {
  VM_COMPONENT(AITrigger)
};

}  // namespace vm
