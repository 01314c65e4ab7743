/*
 * Registers a marker component whose description lists no fields.
 */
#include "vehicles/AITrigger.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(AITrigger)

void AITrigger::describe(Describe<AITrigger>&) {}

}  // namespace vm
