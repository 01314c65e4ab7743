/*
 * Registers the skid mark switch as a described field; nothing here acts on it.
 */
#include "vehicles/VehicleSettings.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(VehicleSettings)

void VehicleSettings::describe(Describe<VehicleSettings>& d) {
  d.field("skidmarksOff", &VehicleSettings::skidmarksOff);
}

}  // namespace vm
