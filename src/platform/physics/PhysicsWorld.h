#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vec3.h"

namespace vm {

class Collider;
class Engine;
class RigidBody;
class WheelCollider;

/// One hit of a ray cast.
struct RaycastHit {
  Collider* collider = nullptr;
  /// World point where the ray met the collider.
  Vec3 point;
  /// World surface normal at `point`.
  Vec3 normal;
  /// Distance from the ray's origin to `point`.
  float distance = 0;

  /// The hit collider is a trigger volume (overlap only, no contact response).
  bool isTrigger() const;
};

/// The physics of one engine, on a Bullet dynamics world. The frame loop advances
/// it in fixed steps of scaled time; after each step it delivers the trigger
/// begin/end and collision begin events that the step produced.
///
/// Rigid bodies, colliders and wheel colliders join the world when their object
/// becomes active and leave it when it is deactivated or destroyed. Their Bullet
/// objects are built lazily, before the next step or ray cast, from the fields the
/// components hold then. Object poses set from code (a teleport) are read before
/// every step; ray casts see them from the next step on, or at once when the world
/// has not stepped in the current frame.
class PhysicsWorld {
 public:
  PhysicsWorld(Engine& engine, double fixedStep);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Frame step 3: runs fixed steps until the world has caught up with `scaledSeconds` more.
  /// A time scale of 0 runs no step. A call from inside an event handler is ignored.
  void advance(double scaledSeconds);
  double fixedStep() const { return fixedStep_; }
  /// Fixed steps run since the world was made.
  unsigned long long steps() const { return steps_; }

  /// One fixed step with its event delivery, whatever the clock says (tests, benchmarks).
  void stepOnce();
  /// One fixed step of the raw Bullet world: no sync from the scene, no write-back, no events.
  /// Benchmarks compare it with `stepOnce` to show the cost of the game layer.
  void stepBulletOnly();

  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  /// The nearest collider hit by the ray within `maxDistance`; false when none.
  /// `direction` need not be unit length. Trigger hits are reported (flagged) unless
  /// `includeTriggers` is false, in which case the ray passes through them.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers = true) const;
  /// Every collider the ray passes through within `maxDistance`, triggers included and
  /// flagged, nearest first; each collider once, at its nearest hit.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance) const;

  /// Number of colliders, bodies and wheels currently in the world (diagnostics and tests).
  struct Counts {
    std::size_t colliders = 0;
    std::size_t bodies = 0;
    std::size_t wheels = 0;
  };
  Counts counts() const;

  // --- used by the physics components -----------------------------------------

  /// Opaque world state; defined in the physics sources only.
  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  void runStep();

  Engine& engine_;
  double fixedStep_;
  double pending_ = 0;
  unsigned long long steps_ = 0;
  /// A step is running (its events are being handed out); a nested advance waits for the next frame.
  bool stepping_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vm
