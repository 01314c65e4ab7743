#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/GameEvent.h"

namespace vm {

class RawImage;
class SceneObject;
class VehicleController;

/// Beside the play area on the camera object: picks the level's car, puts it
/// at its start pose, points the chase camera at it, tells the level's
/// controller which car it is (`onCarChosen`), silences the menu music and
/// starts the engine and the player's recording 0.2 s later. Its two
/// operations serve the view buttons.
class CarCamera : public Component {
  VM_COMPONENT(CarCamera)
 public:
  /// The player's car for this level.
  Ref<SceneObject> car;
  /// The selectable cars, indexed by "My_Car".
  std::vector<Ref<SceneObject>> ALL_Cars;
  /// Images of the view buttons; index 4 is the view marked at start.
  std::vector<Ref<RawImage>> CameraImg;
  /// Raised at start with the chosen car's driving component and its sound container.
  GameEvent<VehicleController*, SceneObject*> onCarChosen;

  void Awake() override;
  void Start() override;
  /// Starts the chosen car's engine and the player's rewind recording.
  Routine StartEngine();
  /// 40: the car's own camera; 360: top view; any other value: a chase view at that angle.
  void ChangeCameraAngle(int CameraAngle);
  /// Marks view button `No` green and the others white.
  void ChangeCameraColor(int No);

 private:
  SceneObject* chosenCar() const;
  void silenceMenuMusic();
  void placeAtStartPose();
  void useCarCamera(bool carCamera);

  Ref<SceneObject> carSounds_;
};

}  // namespace vm
