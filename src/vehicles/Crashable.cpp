/*
 * Registers the kind word as a described field, without further behaviour.
 */
#include "vehicles/Crashable.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(Crashable)

void Crashable::describe(Describe<Crashable>& d) { d.field("kind", &Crashable::kind); }

}  // namespace vm
