/*
 * Registers the two follow numbers as described fields; the component itself does nothing with
 * them.
 */
#include "vehicles/ChaseCameraProfile.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(ChaseCameraProfile)

void ChaseCameraProfile::describe(Describe<ChaseCameraProfile>& d) {
  d.field("followDistance", &ChaseCameraProfile::followDistance)
      .field("followHeight", &ChaseCameraProfile::followHeight);
}

}  // namespace vm
