#pragma once

#include <unordered_set>

#include "platform/math/Vec3.h"

namespace vm {

class Collider;
class PhysicsWorld;
class SolidBounds;
struct FloorScanSettings;
struct RaycastHit;

/// What a floor survey asks of the world: ground under a point and solids between two.
class FloorProbe {
 public:
  virtual ~FloorProbe() = default;
  /// Height of the first solid surface under (x, z), from `headroom` above `fromHeight` down to `depth` below it.
  virtual bool groundUnder(double x, double z, double fromHeight, double depth, double& height) const = 0;
  /// Something solid stands on the straight way from `from` to `to`.
  virtual bool solidBetween(Vec3 from, Vec3 to) const = 0;
  /// Answers cost enough to keep them for asking again (a ray cast does; a look-up in a kept
  /// survey costs less than keeping its answers would).
  virtual bool answersWorthKeeping() const { return true; }
};

/// The physics world's ray casts. Only static colliders count (cars move and are watched
/// apart, triggers are not solid), and of those not the ones in `ignored`. With `bounds`
/// (of every collider that counts, which must outlive the probe), no ray is cast across
/// a way that meets none of them.
class PhysicsFloorProbe final : public FloorProbe {
 public:
  PhysicsFloorProbe(const PhysicsWorld& physics, const FloorScanSettings& settings,
                    std::unordered_set<const Collider*> ignored = {}, const SolidBounds* bounds = nullptr);
  bool groundUnder(double x, double z, double fromHeight, double depth, double& height) const override;
  bool solidBetween(Vec3 from, Vec3 to) const override;

 private:
  bool counts(const RaycastHit& hit) const;

  const PhysicsWorld& physics_;
  double headroom_;
  std::unordered_set<const Collider*> ignored_;
  const SolidBounds* bounds_;
};

}  // namespace vm
