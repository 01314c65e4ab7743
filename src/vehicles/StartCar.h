#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class AICarDriving;

/// A trigger volume that wakes one AI car when the player's car drives into it.
class StartCar : public Component {
  VM_COMPONENT(StartCar)
 public:
  /// The car this volume wakes.
  Ref<AICarDriving> AICar;

  /// The player's car entering: the AI car drives and gets a fresh accident check (one per entry).
  void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace vm
