/*
 * Gives the shared journal component its definition, with no fields described.
 */
#include "physics_fixture.h"
#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(ContactJournal)

void ContactJournal::describe(Describe<ContactJournal>&) {}

}  // namespace vm
