#include "platform/core/Describe.h"
#include "physics_fixture.h"

namespace vm {

VM_DEFINE_COMPONENT(ContactJournal)

void ContactJournal::describe(Describe<ContactJournal>&) {}

}  // namespace vm
