#pragma once

#include <span>

#include "platform/math/Color.h"
#include "render/Mat4.h"
#include "vehicles/CarBody.h"

namespace vm {

class WorldMesh;

/// Which of a car's lamps shine.
struct CarLamps {
  bool head = false;
  bool brake = false;
  bool reverse = false;
};

/// Where a car's body is drawn: the box it fills, in the car's own space (+Z forward, +Y up).
struct CarBox {
  Vec3 center;
  Vec3 size;
};

/// A wheel under a body: its axle's place along the car and its radius, in the car's space, and
/// its height over the box's bottom (negative when it hangs below).
struct ArchPlace {
  float along;
  float height;
  float radius;
};

/// Procedural car bodies: bonnet, cabin with glass, boot, load bed or van box, bumpers, wheel
/// arches and lamps, filling the given box exactly (nothing drawn outside it).
class CarModel {
 public:
  /// Glass of every cabin.
  static constexpr Color kGlass{0.16f, 0.22f, 0.28f, 1};

  /// Adds a body of `body` in `paint`, filling `box` of the car whose space `carSpace` places.
  static void addBody(WorldMesh& mesh, const Mat4& carSpace, CarBody body, const CarBox& box, Color paint,
                      CarLamps lamps, std::span<const ArchPlace> arches);
  /// A wheel: tyre, rim and spokes, its axle along the local X of `wheelSpace` (which turns and spins it).
  static void addWheel(WorldMesh& mesh, const Mat4& wheelSpace, float radius, float width);
  /// A standing car with its wheels, filling `box` in `carSpace` (a parked car).
  static void addStandingCar(WorldMesh& mesh, const Mat4& carSpace, CarBody body, const CarBox& box, Color paint);
};

}  // namespace vm
