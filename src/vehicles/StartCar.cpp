/*
 * Passes a trigger entry on to the linked AI car when the entering side carries the player tag;
 * without a linked car, entries do nothing.
 */
#include "vehicles/StartCar.h"

#include "platform/core/Describe.h"
#include "platform/core/SceneObject.h"
#include "state/Tags.h"
#include "vehicles/AICarDriving.h"

namespace vm {

VM_DEFINE_COMPONENT(StartCar)

void StartCar::describe(Describe<StartCar>& d) { d.field("AICar", &StartCar::AICar); }

void StartCar::OnTriggerEnter(const Contact& contact) {
  AICarDriving* car = AICar.get();
  if (!car || !contact.otherHasTag(tags::kPlayer)) return;
  car->startDriving();
}

}  // namespace vm
