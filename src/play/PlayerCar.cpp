/*
 * Passes the play area's orders on to the chosen car. `holdCar` fills the references that the
 * other methods read, and they test them at each use, so without a car its part is skipped.
 */
#include "play/PlayerCar.h"

#include "hud/GearButton.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/VehicleController.h"

namespace vm {

// A null controller also clears the held collision, so an earlier car is no longer told the
// course.
CarCollision* PlayerCar::holdCar(VehicleController* controller, SceneObject* sounds) {
  CarSounds = sounds;
  PlayerController = controller;
  CarCollision* collision = controller ? controller->object().getComponent<CarCollision>() : nullptr;
  collision_ = collision;
  return collision;
}

void PlayerCar::tellCollision(const CarCollision::Course& course) const {
  if (CarCollision* collision = collision_.get()) collision->setCourse(course);
}

void PlayerCar::setInputEnabled(bool enabled) const {
  if (VehicleController* player = PlayerController.get()) player->inputEnabled = enabled;
}

void PlayerCar::setSoundsOn(bool on) const {
  if (SceneObject* sounds = CarSounds.get()) sounds->setActive(on);
}

// A picture flipped to reverse requests gear -1, one flipped to forward requests 0. Without a
// picture no gear is requested, yet the car still becomes semi-automatic and leaves neutral.
void PlayerCar::switchGear(const Ref<RawImage>& button) const {
  VehicleController* player = PlayerController.get();
  RawImage* picture = button.get();
  if (player) player->semiAutomatic = true;
  if (RectTransform* rect = picture ? picture->object().getComponent<RectTransform>() : nullptr) {
    const bool reverse = flipGearPicture(*rect);
    if (player) player->RequestGear(reverse ? -1 : 0);
  }
  if (player) player->inNeutral = false;
}

}  // namespace vm
