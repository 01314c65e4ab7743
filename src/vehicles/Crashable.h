#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vm {

/// Sits on something a car can crash into and says what it is, in the word the
/// level files use for its kind ("cone", "wall", "parked_car"), so that the crash
/// notice can name it. Traffic cars and plain boxes carry none.
class Crashable : public Component {
  VM_COMPONENT(Crashable)
 public:
  std::string kind;
};

}  // namespace vm
