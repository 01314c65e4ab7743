/*
 * Builds obstacle models, mostly out of boxes and cylinders, fitted to the obstacle's box. add
 * picks the shape by kind; the shape helpers give their pieces as shares of the box, and part and
 * upright turn these into matrices under the obstacle's frame. The mesh's current surface is
 * shared state: add starts from Paint and puts the caller's surface back at the end, and a helper
 * that changes it returns to Paint.
 */
#include "render/ObstacleModels.h"

#include <algorithm>
#include <array>

#include "render/CarModel.h"
#include "render/WorldMesh.h"

namespace vm {

namespace {

constexpr Color kConeOrange{0.95f, 0.35f, 0.05f, 1};
constexpr Color kReflector{0.92f, 0.92f, 0.9f, 1};
constexpr Color kRubber{0.08f, 0.08f, 0.08f, 1};
constexpr Color kConcrete{0.62f, 0.61f, 0.58f, 1};
constexpr Color kHazardYellow{0.95f, 0.75f, 0.1f, 1};
constexpr Color kBarrierRed{0.85f, 0.12f, 0.1f, 1};
constexpr Color kSteel{0.25f, 0.26f, 0.28f, 1};

// trafficPaint picks by index, so changing the order or number of entries changes the paint a seed
// gets.
constexpr std::array<Color, 8> kTrafficPaints = {{{0.75f, 0.08f, 0.08f, 1},
                                                  {0.1f, 0.25f, 0.6f, 1},
                                                  {0.85f, 0.85f, 0.82f, 1},
                                                  {0.12f, 0.12f, 0.13f, 1},
                                                  {0.55f, 0.57f, 0.6f, 1},
                                                  {0.1f, 0.4f, 0.25f, 1},
                                                  {0.9f, 0.6f, 0.1f, 1},
                                                  {0.35f, 0.2f, 0.45f, 1}}};

/// A box between corners given as shares of the obstacle's box (-0.5 to 0.5 on each axis).
Mat4 part(const Mat4& frame, Vec3 size, Vec3 low, Vec3 high) {
  // With size.y = 2, shares -0.5 to -0.44 give a centre at -0.94 and a height of 0.12.
  const Vec3 centre = (low + high) * 0.5f, extent = high - low;
  return frame * Mat4::translation({centre.x * size.x, centre.y * size.y, centre.z * size.z}) *
         Mat4::scaling({extent.x * size.x, extent.y * size.y, extent.z * size.z});
}

/// An upright cylinder from share `low` to `high` of the box's height, `across` of its width and depth.
Mat4 upright(const Mat4& frame, Vec3 size, float low, float high, float across) {
  // The cylinder's length lies along its own X axis, so it is scaled there and then turned to
  // stand up. The turn brings its Y axis to the box's width, which is why size.x scales Y.
  return frame * Mat4::translation({0, (low + high) / 2 * size.y, 0}) *
         Mat4::rotation(Quat::angleAxis(90, Vec3::forward())) *
         Mat4::scaling({(high - low) * size.y, across * size.x, across * size.z});
}

void addCone(WorldMesh& mesh, const Mat4& frame, Vec3 size) {
  mesh.addBox(part(frame, size, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.44f, 0.5f}), kRubber);
  // Stacked rings narrowing upwards, with a white band, read as a cone.
  const float rings[][3] = {{-0.44f, -0.2f, 0.7f}, {-0.2f, 0.0f, 0.55f}, {0.0f, 0.2f, 0.42f}, {0.2f, 0.5f, 0.26f}};
  // Each ring starts where the one below ends, from the rubber foot at -0.44 to the top at 0.5, so
  // no gap shows.
  for (std::size_t i = 0; i < std::size(rings); ++i)
    mesh.addCylinder(upright(frame, size, rings[i][0], rings[i][1], rings[i][2]), i == 1 ? kReflector : kConeOrange,
                     10);
}

void addBollard(WorldMesh& mesh, const Mat4& frame, Vec3 size) {
  mesh.addCylinder(upright(frame, size, -0.5f, 0.25f, 1), kSteel, 10);
  mesh.addCylinder(upright(frame, size, 0.25f, 0.4f, 1), kHazardYellow, 10);
  mesh.addCylinder(upright(frame, size, 0.4f, 0.5f, 0.9f), kSteel, 10);
}

void addBarrier(WorldMesh& mesh, const Mat4& frame, Vec3 size) {
  // Two feet across the full depth, two posts, and a striped board.
  for (float side : {-1.0f, 1.0f}) {
    // For side = -1 the foot spans -0.45 to -0.35 of the width and the post -0.42 to -0.38.
    mesh.addBox(part(frame, size, {side * 0.4f - 0.05f, -0.5f, -0.5f}, {side * 0.4f + 0.05f, -0.42f, 0.5f}), kSteel);
    mesh.addBox(part(frame, size, {side * 0.4f - 0.02f, -0.42f, -0.1f}, {side * 0.4f + 0.02f, 0.2f, 0.1f}), kSteel);
  }
  mesh.setSurface(Surface::Hazard);
  // The board starts at 0.1, below the post tops at 0.2, and is deeper than the posts, so it hides
  // their ends.
  mesh.addBox(part(frame, size, {-0.5f, 0.1f, -0.15f}, {0.5f, 0.5f, 0.15f}), kBarrierRed);
  mesh.setSurface(Surface::Paint);
}

/// Concrete with a band of hazard stripes along the bottom, as pillars and walls of a car park have.
void addStriped(WorldMesh& mesh, const Mat4& frame, Vec3 size) {
  // The band is 0.9 high but at most 45 % of the height, so concrete remains above it: size.y = 3
  // gives a share of 0.3, while size.y = 1.5 would give 0.6 and is held to 0.45.
  const float band = std::min(0.9f / size.y, 0.45f);
  mesh.setSurface(Surface::Concrete);
  mesh.addBox(part(frame, size, {-0.5f, -0.5f + band, -0.5f}, {0.5f, 0.5f, 0.5f}), kConcrete);
  mesh.setSurface(Surface::Hazard);
  mesh.addBox(part(frame, size, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f + band, 0.5f}), kHazardYellow);
  mesh.setSurface(Surface::Paint);
}

}  // namespace

// The remainder keeps any seed in range, and equal seeds get equal paint: 10 % 8 = 2 picks the
// third colour.
Color ObstacleModels::trafficPaint(unsigned seed) { return kTrafficPaints[seed % kTrafficPaints.size()]; }

// paint goes only to Box and ParkedCar; the other kinds bring their own colours.
void ObstacleModels::add(WorldMesh& mesh, const Mat4& frame, Vec3 size, const ObstacleLook& look, Color paint) {
  const Surface surface = mesh.surface();
  mesh.setSurface(Surface::Paint);
  switch (look.kind) {
    case ObstacleKind::Box:
      mesh.addBox(frame * Mat4::scaling(size), paint);
      break;
    case ObstacleKind::ParkedCar:
      CarModel::addStandingCar(mesh, frame, look.body, {{0, 0, 0}, size}, paint);
      break;
    case ObstacleKind::Cone:
      addCone(mesh, frame, size);
      break;
    case ObstacleKind::Barrier:
      addBarrier(mesh, frame, size);
      break;
    case ObstacleKind::Pillar:
    case ObstacleKind::Wall:
      addStriped(mesh, frame, size);
      break;
    case ObstacleKind::Bollard:
      addBollard(mesh, frame, size);
      break;
  }
  mesh.setSurface(surface);
}

}  // namespace vm
