#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "vehicles/CarCollision.h"

namespace vm {

class RawImage;
class SceneObject;
class VehicleController;

/// The player's car as the play area holds it: its driving component, its
/// sounds and its collision, which is told how the level stands. Set once the
/// car camera has chosen the car; everything here does nothing before that.
/// The play area carries it under these names.
class PlayerCar {
 public:
  /// The player car's driving component; set when the car camera has chosen the car.
  Ref<VehicleController> PlayerController;
  Ref<SceneObject> CarSounds;

  /// Takes the chosen car; returns its collision, whose events the front
  /// subscribes to, or nullptr when the car has none.
  CarCollision* holdCar(VehicleController* controller, SceneObject* sounds);
  /// Tells the car's collision how the level stands.
  void tellCollision(const CarCollision::Course& course) const;
  /// Tag of what the car last crashed into; empty when it has not crashed.
  std::string crashedInto() const { return collision_ ? collision_->crashedInto : std::string(); }
  /// Kind of the obstacle it last crashed into ("cone", "wall"); empty for a traffic car or a plain obstacle.
  std::string crashedIntoKind() const { return collision_ ? collision_->crashedIntoKind : std::string(); }
  /// Lets the player drive the car, or takes the controls away.
  void setInputEnabled(bool enabled) const;
  /// Switches the car's sounds on or off.
  void setSoundsOn(bool on) const;
  /// The gear button: the car drives semi-automatically from now on, the
  /// button's picture flips between forward and reverse and the car follows it.
  void switchGear(const Ref<RawImage>& button) const;

 private:
  Ref<CarCollision> collision_;
};

}  // namespace vm
