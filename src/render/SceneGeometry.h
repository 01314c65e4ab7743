#pragma once

#include <cstdint>

#include "platform/math/Color.h"

namespace vm {

class Engine;
class SceneObject;
class WorldMesh;

/// How the world is drawn from the scene's state: every active collider with
/// its renderer's colour (a disabled renderer hides its object, a transparent
/// material is see-through), cars with a cabin and the wheels where their
/// `WheelAlignment` puts them, checkpoints as arches with a diamond in their
/// particle colour (the next one with an arrow pointing down at it), and the parking place as an outlined bay with an
/// arrow for the heading the level asks for. Shapes differ as well as colours, so nothing is told by colour alone.
class SceneGeometry {
 public:
  /// Player cars have no material of their own; this is their paint.
  static constexpr Color kPlayerPaint{0.98f, 0.78f, 0.12f, 1};

  /// What `collect` adds: everything, or only what moves (cars, wheels, checkpoints, the bay), for a
  /// mesh that keeps the still car park from an earlier frame.
  enum class Layers { All, MovingOnly };

  /// Adds the triangles of every visible object of the loaded scenes to `mesh`,
  /// leaving out `hidden` and everything below it (the car whose own camera looks out).
  /// With `blobShadows`, each car also lays a patch of shade on the ground under it.
  static void collect(Engine& engine, WorldMesh& mesh, const SceneObject* hidden = nullptr, bool blobShadows = false,
                      Layers layers = Layers::All);
  /// A fingerprint of everything the still car park is drawn from: which objects are in it, where, in
  /// what paint and with which colliders on. While it stays the same, the still layer can be kept.
  static std::uint64_t stillSignature(Engine& engine);
};

}  // namespace vm
