#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class Image;
class PlayArea;
class RawImage;
class RigidBody;
class WheelCollider;

/// On each player car: tells the play area that a checkpoint was entered,
/// that the car crashed, or that it is parked, and drives the parking bar and
/// the two parking notices.
class CarCollision : public Component {
  VM_COMPONENT(CarCollision)
 public:
  /// The car's wheels in a fixed order; the wheel at index 3 decides parking.
  std::vector<Ref<WheelCollider>> AllWheelColliders;
  /// The parking progress bar; its parent object is the bar's frame.
  Ref<Image> FillBar;
  /// Notice: on the parking place with the wrong heading.
  Ref<RawImage> TurnAround;
  /// Notice: on the parking place before every checkpoint is passed.
  Ref<RawImage> ClearCheckpoint;
  Ref<PlayArea> PA;

  /// True when `heading` (whole degrees, 0..359) passes the parking rule `rule`:
  /// 0 any heading; a positive rule within 20 degrees either side; a negative rule within 30 degrees of 0.
  static bool headingPasses(int rule, int heading);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnCollisionEnter(const Contact& contact) override;

 private:
  void GetHited();
  void showBar(bool shown);

  bool hited = true;
  int checkwheelhit = 0;
  Ref<RigidBody> rigid;
};

}  // namespace vm
