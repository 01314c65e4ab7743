#pragma once

#include <string>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/GameEvent.h"

namespace vm {

class Image;
class RawImage;
class RigidBody;
class WheelCollider;

/// On each player car: tells the level's controller that a checkpoint was
/// entered, that the car crashed, or that it is parked (its events), and drives
/// the parking bar and the two parking notices. The controller tells it in
/// turn how the level stands (`setCourse`).
class CarCollision : public Component {
  VM_COMPONENT(CarCollision)
 public:
  /// How the level stands, as far as the parking test and crashes care.
  struct Course {
    /// The level is being played: not won, lost or frozen by a crash.
    bool running = false;
    /// Every checkpoint of the route is passed.
    bool routeComplete = false;
    /// A collision with an obstacle or a traffic car is a crash.
    bool crashes = true;
  };

  /// The car's wheels in a fixed order; the wheel at index 3 decides parking.
  std::vector<Ref<WheelCollider>> AllWheelColliders;
  /// The parking progress bar; its parent object is the bar's frame.
  Ref<Image> FillBar;
  /// Notice: on the parking place with the wrong heading.
  Ref<RawImage> TurnAround;
  /// Notice: on the parking place before every checkpoint is passed.
  Ref<RawImage> ClearCheckpoint;
  /// Tag of what the car last crashed into ("Obstacle" or "AICar"); empty before a crash.
  std::string crashedInto;
  /// The kind of the obstacle it last crashed into, as its `Crashable` says ("cone", "wall"); empty for a
  /// traffic car or an obstacle that names no kind.
  std::string crashedIntoKind;

  /// The car entered the checkpoint tagged "CheckPoint".
  GameEvent<> onCheckpointEntered;
  /// The car hit an obstacle or a traffic car while crashes count; its body is held.
  GameEvent<> onCrashed;
  /// The bar filled with the route complete: the car is parked and its body held.
  GameEvent<> onParked;

  void setCourse(const Course& course) { course_ = course; }
  const Course& course() const { return course_; }

  /// True when `heading` (whole degrees, 0..359) passes the parking rule `rule`:
  /// 0 any heading; a positive rule within 20 degrees either side; a negative rule within 30 degrees of 0.
  static bool headingPasses(int rule, int heading);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnCollisionEnter(const Contact& contact) override;

 private:
  void testParking();
  void showBar(bool shown);

  Course course_;
  bool hited_ = true;
  int checkwheelhit_ = 0;
  Ref<RigidBody> rigid_;
};

}  // namespace vm
