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
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"

namespace vm {

VM_DEFINE_COMPONENT(CarCollision)

void CarCollision::describe(Describe<CarCollision>& d) {
  d.field("AllWheelColliders", &CarCollision::AllWheelColliders)
      .field("FillBar", &CarCollision::FillBar)
      .field("TurnAround", &CarCollision::TurnAround)
      .field("ClearCheckpoint", &CarCollision::ClearCheckpoint)
      .field("PA", &CarCollision::PA)
      .property("hited", [](const CarCollision& c) { return c.hited; })
      .property("checkwheelhit", [](const CarCollision& c) { return c.checkwheelhit; });
}

bool CarCollision::headingPasses(int rule, int heading) {
  if (rule == 0) return true;
  if (rule > 0) return rule - 20 < heading && heading < rule + 20;
  return heading <= 30 || heading >= 330;
}

void CarCollision::showBar(bool shown) {
  if (Image* bar = FillBar.get())
    if (SceneObject* frame = bar->object().parent()) frame->setActive(shown);
}

void CarCollision::Start() {
  rigid = object().getComponent<RigidBody>();
  showBar(false);
  if (Image* bar = FillBar.get()) bar->setFillAmount(0);
  if (RawImage* notice = TurnAround.get()) notice->setEnabled(false);
  if (RawImage* notice = ClearCheckpoint.get()) notice->setEnabled(false);
}

void CarCollision::Update() {
  PlayArea* area = PA.get();
  if (!area) return;
  if (!area->GameOver) {
    GetHited();
    return;
  }
  if (Image* bar = FillBar.get()) bar->setFillAmount(0);
  showBar(false);
}

void CarCollision::GetHited() {
  PlayArea& area = *PA.get();
  Image* bar = FillBar.get();
  const float step = 0.5f * static_cast<float>(engine().time().deltaTime());
  const int checkpoints = static_cast<int>(area.CheckPoint.size());
  // Only a wheel that passes in this very frame counts: a heading that was
  // right once must not keep filling the bar after the car turned or left.
  checkwheelhit = -1;
  std::optional<int> rule;  // the stored heading rule, read when a wheel first needs it
  for (std::size_t i = 0; i < AllWheelColliders.size(); ++i) {
    const WheelCollider* wheel = AllWheelColliders[i].get();
    WheelCollider::WheelHit hit;
    if (!wheel || !wheel->getGroundHit(hit) || !hit.collider) continue;
    if (!hit.collider->object().compareTag("ParkingPlace")) {
      if (bar) {
        bar->setFillAmount(bar->fillAmount() - step);
        if (bar->fillAmount() < 0.01f) showBar(false);
      }
      if (RawImage* notice = TurnAround.get()) notice->setEnabled(false);
      if (RawImage* notice = ClearCheckpoint.get()) notice->setEnabled(false);
      continue;
    }
    if (!hited) continue;
    if (area.CurrentCheckPoint != checkpoints) {
      if (RawImage* notice = ClearCheckpoint.get()) notice->setEnabled(true);
      continue;
    }
    if (!rule) rule = engine().prefs().getInt(prefs_keys::kTurnAround);
    const int heading = static_cast<int>(transform().localEulerAngles().y);
    if (headingPasses(*rule, heading))
      checkwheelhit = static_cast<int>(i);
    else if (RawImage* notice = TurnAround.get())
      notice->setEnabled(true);
  }
  if (checkwheelhit == 3 && hited && bar) {
    showBar(true);
    bar->setFillAmount(bar->fillAmount() + step);
    // 120 float steps of 1/120 land a hair below 1; that still counts as full.
    if (bar->fillAmount() >= 1.0f - 1e-4f && area.CurrentCheckPoint >= checkpoints) {
      if (RigidBody* body = rigid.get()) body->setKinematic(true);
      area.GameWinMethod();
      hited = false;
    }
  }
}

void CarCollision::OnTriggerEnter(const Contact& contact) {
  if (contact.otherHasTag("CheckPoint"))
    if (PlayArea* area = PA.get()) area->EnableDisable();
}

void CarCollision::OnCollisionEnter(const Contact& contact) {
  if (PlayArea::shared(engine()).subMode == 3) return;
  if (!contact.otherHasTag("Obstacle") && !contact.otherHasTag("AICar")) return;
  if (PlayArea* area = PA.get()) area->startRoutine("GameCrashMethod");
  if (RigidBody* body = rigid.get()) body->setKinematic(true);
}

}  // namespace vm
