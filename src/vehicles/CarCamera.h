#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class RawImage;
class SceneObject;

/// Beside the play area on the camera object: picks the level's car, puts it
/// at its start pose, points the chase camera at it, hands it to the play
/// area, silences the menu music and starts the engine 0.2 s later. Its two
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
  void CheckSound();
  void SetPosition();
  void useCarCamera(bool carCamera);
};

}  // namespace vm
