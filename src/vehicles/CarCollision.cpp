/*
 * Turns wheel contacts, trigger entries and collisions into parked, checkpoint and crash events.
 * While the course is running, Update tests the wheels' ground contacts and fills or drains the
 * parking bar; otherwise it keeps the bar empty and hidden. The course set through setCourse
 * decides whether parking and crashes count, so this class keeps no level progress of its own.
 * Both parking and crashing end with the body made kinematic.
 */
#include "vehicles/CarCollision.h"

#include <cmath>
#include <optional>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/Crashable.h"

namespace vm {

VM_DEFINE_COMPONENT(CarCollision)

void CarCollision::describe(Describe<CarCollision>& d) {
  d.field("AllWheelColliders", &CarCollision::AllWheelColliders)
      .field("FillBar", &CarCollision::FillBar)
      .field("TurnAround", &CarCollision::TurnAround)
      .field("ClearCheckpoint", &CarCollision::ClearCheckpoint)
      .field("crashedInto", &CarCollision::crashedInto)
      .field("crashedIntoKind", &CarCollision::crashedIntoKind)
      .property("hited", [](const CarCollision& c) { return c.hited_; })
      .property("checkwheelhit", [](const CarCollision& c) { return c.checkwheelhit_; });
}

bool CarCollision::headingPasses(int rule, int heading) {
  if (rule == 0) return true;
  // Both ends are excluded: rule 90 passes headings 71 to 109. The negative rule below includes
  // its ends, 30 and 330.
  if (rule > 0) return rule - 20 < heading && heading < rule + 20;
  return heading <= 30 || heading >= 330;
}

void CarCollision::showBar(bool shown) {
  if (Image* bar = FillBar.get())
    if (SceneObject* frame = bar->object().parent()) frame->setActive(shown);
}

void CarCollision::Start() {
  rigid_ = object().getComponent<RigidBody>();
  showBar(false);
  if (Image* bar = FillBar.get()) bar->setFillAmount(0);
  if (RawImage* notice = TurnAround.get()) notice->setEnabled(false);
  if (RawImage* notice = ClearCheckpoint.get()) notice->setEnabled(false);
}

void CarCollision::Update() {
  if (course_.running) {
    testParking();
    return;
  }
  if (Image* bar = FillBar.get()) bar->setFillAmount(0);
  showBar(false);
}

void CarCollision::testParking() {
  Image* bar = FillBar.get();
  // Half the bar per second, so filling takes two seconds at any frame rate.
  const float step = 0.5f * static_cast<float>(engine().time().deltaTime());
  // Only a wheel that passes in this very frame counts: a heading that was
  // right once must not keep filling the bar after the car turned or left.
  checkwheelhit_ = -1;
  std::optional<int> rule;  // the stored heading rule, read when a wheel first needs it
  for (std::size_t i = 0; i < AllWheelColliders.size(); ++i) {
    const WheelCollider* wheel = AllWheelColliders[i].get();
    WheelCollider::WheelHit hit;
    // A wheel in the air neither fills nor drains the bar.
    if (!wheel || !wheel->getGroundHit(hit) || !hit.collider) continue;
    if (!hit.collider->object().compareTag(tags::kParkingPlace)) {
      if (bar) {
        // This runs once for each wheel that touches other ground, so four such wheels drain four
        // steps in one frame.
        bar->setFillAmount(bar->fillAmount() - step);
        if (bar->fillAmount() < 0.01f) showBar(false);
      }
      if (RawImage* notice = TurnAround.get()) notice->setEnabled(false);
      if (RawImage* notice = ClearCheckpoint.get()) notice->setEnabled(false);
      continue;
    }
    // Cleared once the car has parked, so the place no longer counts after that.
    if (!hited_) continue;
    if (!course_.routeComplete) {
      if (RawImage* notice = ClearCheckpoint.get()) notice->setEnabled(true);
      continue;
    }
    if (!rule) rule = engine().prefs().getInt(prefs_keys::kTurnAround);
    // The cast drops the fraction: 109.9 becomes 109 and still passes rule 90.
    const int heading = static_cast<int>(transform().localEulerAngles().y);
    if (headingPasses(*rule, heading))
      checkwheelhit_ = static_cast<int>(i);
    else if (RawImage* notice = TurnAround.get())
      notice->setEnabled(true);
  }
  // The loop leaves the index of the last wheel that passed, so with four wheels this asks for the
  // wheel at index 3. Another wheel on other ground has already taken a step off in this frame,
  // which cancels the gain.
  if (checkwheelhit_ == 3 && hited_ && bar) {
    showBar(true);
    bar->setFillAmount(bar->fillAmount() + step);
    // 120 float steps of 1/120 land a hair below 1; that still counts as full.
    if (bar->fillAmount() >= 1.0f - 1e-4f && course_.routeComplete) {
      if (RigidBody* body = rigid_.get()) body->setKinematic(true);
      // Cleared before the event, so parking is reported once.
      hited_ = false;
      onParked.invoke();
    }
  }
}

void CarCollision::OnTriggerEnter(const Contact& contact) {
  if (contact.otherHasTag(tags::kCheckPoint)) onCheckpointEntered.invoke();
}

void CarCollision::OnCollisionEnter(const Contact& contact) {
  if (!course_.crashes) return;
  if (!contact.otherHasTag(tags::kObstacle) && !contact.otherHasTag(tags::kAICar)) return;
  // An object that matches both tags is recorded as a traffic car.
  crashedInto = contact.otherHasTag(tags::kAICar) ? tags::kAICar : tags::kObstacle;
  const Crashable* what = contact.otherObject ? contact.otherObject->getComponent<Crashable>() : nullptr;
  // Overwritten even when no kind is known, so a kind from an earlier crash can't linger. Both
  // fields are set before the event so that its listeners can read them.
  crashedIntoKind = what ? what->kind : std::string();
  onCrashed.invoke();
  if (RigidBody* body = rigid_.get()) body->setKinematic(true);
}

}  // namespace vm
