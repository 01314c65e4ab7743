/*
 * Frees a lifeline when its last holder lets go.
 */
#include "platform/core/Ref.h"

namespace vm {

void Lifeline::release() {
  if (--holders_ == 0) delete this;
}

}  // namespace vm
