/*
 * Registers the obstacle model component and describes its kind and body by name rather than as
 * enumeration numbers.
 */
#include "scenes/ObstacleModel.h"

#include <string>

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(ObstacleModel)

void ObstacleModel::describe(Describe<ObstacleModel>& d) {
  d.property("kind", [](const ObstacleModel& m) {
     return std::string(obstacleKindName(m.look.kind));
   }).property("body", [](const ObstacleModel& m) { return std::string(carBodyName(m.look.body)); });
}

}  // namespace vm
