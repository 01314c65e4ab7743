#include "render/SkidMarks.h"

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "render/WorldMesh.h"
#include "vehicles/VehicleSettings.h"

namespace vm {

namespace {

/// Marks lie a hair above the ground so they do not flicker with it.
constexpr float kLift = 0.02f;
constexpr float kHalfWidth = 0.11f;
/// A wheel that jumped further than this since its last mark starts a new streak.
constexpr float kMaxStep = 2.0f;

std::string sceneKeyOf(const Engine& engine) {
  std::string key;
  for (const std::string& name : engine.loadedSceneNames()) key += name + ";";
  return key + std::to_string(reinterpret_cast<std::uintptr_t>(engine.activeScene()));
}

bool slides(const WheelCollider& wheel, const RigidBody& body) {
  const Vec3 velocity = body.velocity();
  const Vec3 sideways = wheel.transform().right();
  const float lateral = std::abs(velocity.dot(sideways));
  const bool locked = wheel.brakeTorque > 1000 && std::abs(wheel.rpm()) < 5;
  return lateral > SkidMarks::kSlideSpeed || (locked && velocity.length() > SkidMarks::kSlideSpeed);
}

}  // namespace

void SkidMarks::update(Engine& engine) {
  const std::string key = sceneKeyOf(engine);
  if (key != sceneKey_) {
    segments_.clear();
    lastContact_.clear();
    sceneKey_ = key;
  }
  const VehicleSettings* settings = engine.findObjectOfType<VehicleSettings>();
  if (settings && settings->skidmarksOff) {
    lastContact_.clear();
    return;
  }
  std::map<const void*, Vec3> sliding;
  for (WheelCollider* wheel : engine.findObjectsOfType<WheelCollider>()) {
    WheelCollider::WheelHit hit;
    const RigidBody* body = wheel->attachedRigidBody();
    if (!wheel->enabled() || !body || !wheel->getGroundHit(hit) || !slides(*wheel, *body)) continue;
    const Vec3 point = hit.point + hit.normal * kLift;
    sliding[wheel] = point;
    auto last = lastContact_.find(wheel);
    if (last == lastContact_.end() || distance(last->second, point) > kMaxStep) continue;
    if (distance(last->second, point) < 0.05f) {
      sliding[wheel] = last->second;  // too short to draw yet: keep the streak's start
      continue;
    }
    const Vec3 side = hit.normal.cross(point - last->second).normalized() * kHalfWidth;
    segments_.push_back({last->second, point, side});
    if (segments_.size() > kMaxSegments) segments_.pop_front();
  }
  lastContact_ = std::move(sliding);
}

void SkidMarks::addTo(WorldMesh& mesh) const {
  const Color mark{0.08f, 0.08f, 0.08f, 0.75f};
  // Laid every frame, so with what moves: the kept car park stays as it is.
  mesh.setMoving(true);
  for (const Segment& s : segments_) {
    mesh.addTriangle(s.from - s.side, s.from + s.side, s.to + s.side, mark);
    mesh.addTriangle(s.from - s.side, s.to + s.side, s.to - s.side, mark);
  }
  mesh.setMoving(false);
}

}  // namespace vm
