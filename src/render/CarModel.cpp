#include "render/CarModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/WorldMesh.h"

namespace vm {

namespace {

constexpr Color kBumper{0.1f, 0.1f, 0.11f, 1};
constexpr Color kArch{0.04f, 0.04f, 0.045f, 1};
constexpr Color kTyre{0.07f, 0.07f, 0.075f, 1};
constexpr Color kRim{0.72f, 0.73f, 0.75f, 1};
constexpr Color kHeadOff{0.78f, 0.8f, 0.78f, 1};
constexpr Color kHeadOn{1.6f, 1.5f, 1.2f, 1};
constexpr Color kTailOff{0.45f, 0.05f, 0.05f, 1};
constexpr Color kTailOn{2.0f, 0.12f, 0.08f, 1};
constexpr Color kReverseOff{0.7f, 0.7f, 0.7f, 1};
constexpr Color kReverseOn{1.8f, 1.8f, 1.7f, 1};
constexpr Color kBedFloor{0.12f, 0.12f, 0.12f, 1};

/// A body's side profile in the unit box: u along the car (-0.5 rear, 0.5 front), v up (0 to 1).
struct Profile {
  /// The painted lower body, a convex outline.
  std::vector<Outline2> lower;
  /// The glasshouse above it, a convex outline; its top edge is the roof.
  std::vector<Outline2> cabin;
  /// Share of the body's width the cabin keeps (the sides lean in).
  float cabinWidth = 0.86f;
  /// The cabin is painted metal with windows set in (a van), not glass under a roof.
  bool boxCabin = false;
  /// A load bed: the lower body behind the cabin stops at this u and walls enclose the rest.
  float bedFront = 0;
  bool bed = false;
  /// Height of the lamps on the front and rear faces.
  float lampLow = 0.3f;
  float lampHigh = 0.42f;
};

const Profile& profileOf(CarBody body) {
  static const Profile kHatchback{{{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.42f}, {0.3f, 0.55f}, {-0.5f, 0.56f}},
                                  {{-0.49f, 0.55f}, {0.28f, 0.55f}, {0.02f, 1}, {-0.41f, 1}}};
  static const Profile kSaloon{{{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.42f}, {0.3f, 0.55f}, {-0.44f, 0.57f}, {-0.5f, 0.5f}},
                               {{-0.3f, 0.56f}, {0.27f, 0.55f}, {0.06f, 1}, {-0.18f, 1}}};
  static const Profile kEstate{{{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.42f}, {0.3f, 0.55f}, {-0.5f, 0.56f}},
                               {{-0.49f, 0.55f}, {0.26f, 0.55f}, {0.04f, 1}, {-0.47f, 1}}};
  static const Profile kVan{{{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.3f}, {0.43f, 0.42f}, {-0.5f, 0.42f}},
                            {{-0.5f, 0.42f}, {0.42f, 0.42f}, {0.3f, 1}, {-0.5f, 1}},
                            0.98f,
                            true,
                            0,
                            false,
                            0.24f,
                            0.34f};
  static const Profile kPickup{{{-0.12f, 0}, {0.5f, 0}, {0.5f, 0.4f}, {0.32f, 0.52f}, {-0.12f, 0.53f}},
                               {{-0.11f, 0.52f}, {0.28f, 0.52f}, {0.12f, 1}, {-0.09f, 1}},
                               0.9f,
                               false,
                               -0.12f,
                               true,
                               0.28f,
                               0.38f};
  switch (body) {
    case CarBody::Hatchback:
      return kHatchback;
    case CarBody::Saloon:
      return kSaloon;
    case CarBody::Estate:
      return kEstate;
    case CarBody::Van:
      return kVan;
    case CarBody::Pickup:
      return kPickup;
  }
  return kSaloon;
}

/// Places the unit box [-0.5, 0.5] x [0, 1] x [-0.5, 0.5] (across, up, along) on `box`.
struct UnitBox {
  Mat4 base;
  Vec3 size;
  UnitBox(const Mat4& carSpace, const CarBox& box)
      : base(carSpace * Mat4::translation(box.center - Vec3{0, box.size.y / 2, 0})), size(box.size) {}
  /// A prism of an outline across `width` (a share of the box's width).
  Mat4 prism(float width, float x = 0) const {
    return base * Mat4::translation({x * size.x, 0, 0}) * Mat4::scaling({size.x * width, size.y, size.z});
  }
  /// A box between unit corners.
  Mat4 box(Vec3 low, Vec3 high) const {
    const Vec3 centre = (low + high) * 0.5f, extent = high - low;
    return base * Mat4::translation({centre.x * size.x, centre.y * size.y, centre.z * size.z}) *
           Mat4::scaling({extent.x * size.x, extent.y * size.y, extent.z * size.z});
  }
};

/// The top edge of an outline at u, for a roof laid along it.
float topAt(const std::vector<Outline2>& outline, float u) {
  float top = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Outline2& a = outline[i];
    const Outline2& b = outline[(i + 1) % outline.size()];
    if ((u - a.u) * (u - b.u) > 0 || a.u == b.u) continue;
    top = std::max(top, a.v + (b.v - a.v) * (u - a.u) / (b.u - a.u));
  }
  return top;
}

void addLamps(WorldMesh& mesh, const UnitBox& unit, const Profile& p, CarLamps lamps) {
  const float depth = 0.012f;
  mesh.setSurface(lamps.head ? Surface::Glow : Surface::Paint);
  for (float side : {-1.0f, 1.0f})
    mesh.addBox(unit.box({side * 0.42f - 0.09f, p.lampLow, 0.5f - depth}, {side * 0.42f + 0.09f, p.lampHigh, 0.5f}),
                lamps.head ? kHeadOn : kHeadOff);
  mesh.setSurface(lamps.brake ? Surface::Glow : Surface::Paint);
  for (float side : {-1.0f, 1.0f})
    mesh.addBox(unit.box({side * 0.42f - 0.07f, p.lampLow, -0.5f}, {side * 0.42f + 0.07f, p.lampHigh, -0.5f + depth}),
                lamps.brake ? kTailOn : kTailOff);
  mesh.setSurface(lamps.reverse ? Surface::Glow : Surface::Paint);
  for (float side : {-1.0f, 1.0f})
    mesh.addBox(unit.box({side * 0.3f - 0.035f, p.lampLow, -0.5f}, {side * 0.3f + 0.035f, p.lampHigh, -0.5f + depth}),
                lamps.reverse ? kReverseOn : kReverseOff);
  mesh.setSurface(Surface::Paint);
}

void addCabin(WorldMesh& mesh, const UnitBox& unit, const Profile& p, Color paint) {
  if (p.boxCabin) {
    // A van's box: painted, with a windscreen and the cab's side windows set into it.
    mesh.addPrism(unit.prism(p.cabinWidth), p.cabin, paint);
    const float frontLow = p.cabin[1].u, frontHigh = p.cabin[2].u;
    const std::vector<Outline2> screen = {{frontLow + 0.004f, p.cabin[1].v + 0.05f},
                                          {frontLow + 0.012f, p.cabin[1].v + 0.05f},
                                          {frontHigh + 0.012f, 0.93f},
                                          {frontHigh + 0.004f, 0.93f}};
    mesh.addPrism(unit.prism(p.cabinWidth * 0.94f), screen, CarModel::kGlass);
    mesh.addBox(unit.box({-0.5f, 0.5f, frontHigh - 0.14f}, {0.5f, 0.9f, frontHigh - 0.01f}), CarModel::kGlass);
    return;
  }
  std::vector<Outline2> glass = p.cabin;
  for (Outline2& o : glass) o.v = std::min(o.v, 0.975f);
  mesh.addPrism(unit.prism(p.cabinWidth), glass, CarModel::kGlass);
  // The roof: a painted skin over the glasshouse's top, and the pillars between the windows.
  const float roofFront = p.cabin[2].u, roofRear = p.cabin[3].u;
  const std::vector<Outline2> roof = {
      {roofRear - 0.01f, 0.96f}, {roofFront + 0.01f, 0.96f}, {roofFront, 1}, {roofRear, 1}};
  mesh.addPrism(unit.prism(p.cabinWidth + 0.01f), roof, paint);
  const float middle = (roofFront + roofRear) / 2;
  const float belt = topAt(p.lower, middle);
  mesh.addBox(
      unit.box({-(p.cabinWidth + 0.01f) / 2, belt, middle - 0.02f}, {(p.cabinWidth + 0.01f) / 2, 1, middle + 0.02f}),
      paint);
}

void addBed(WorldMesh& mesh, const UnitBox& unit, const Profile& p, Color paint) {
  const float floor = 0.36f, wall = 0.53f, t = 0.03f;
  mesh.addBox(unit.box({-0.5f, 0, -0.5f}, {0.5f, floor, p.bedFront}), paint);
  mesh.addBox(unit.box({-0.48f, floor, -0.49f}, {0.48f, floor + 0.01f, p.bedFront}), kBedFloor);
  for (float side : {-1.0f, 1.0f})
    mesh.addBox(unit.box({side * 0.5f - (side > 0 ? t : 0), floor, -0.5f},
                         {side * 0.5f + (side < 0 ? t : 0), wall, p.bedFront}),
                paint);
  mesh.addBox(unit.box({-0.5f, floor, -0.5f}, {0.5f, wall, -0.5f + 0.02f}), paint);
}

}  // namespace

void CarModel::addBody(WorldMesh& mesh, const Mat4& carSpace, CarBody body, const CarBox& box, Color paint,
                       CarLamps lamps, std::span<const ArchPlace> arches) {
  const Profile& p = profileOf(body);
  const UnitBox unit(carSpace, box);
  mesh.setSurface(Surface::Paint);
  // The painted shell stops short of the ends, so bumpers and lamps stand proud of it.
  std::vector<Outline2> shell = p.lower;
  for (Outline2& o : shell) o.u = std::clamp(o.u, -0.488f, 0.488f);
  mesh.addPrism(unit.prism(1), shell, paint);
  if (p.bed) addBed(mesh, unit, p, paint);
  addCabin(mesh, unit, p, paint);
  // Bumpers front and back, a shade proud of the paint but inside the box.
  mesh.addBox(unit.box({-0.49f, 0, 0.475f}, {0.49f, p.lampLow - 0.02f, 0.5f}), kBumper);
  mesh.addBox(unit.box({-0.49f, 0, -0.5f}, {0.49f, p.lampLow - 0.02f, -0.475f}), kBumper);
  addLamps(mesh, unit, p, lamps);
  // Wheel arches: dark round wells on both sides over each wheel, down to the body's bottom.
  for (const ArchPlace& arch : arches) {
    const float r = arch.radius + 0.06f;
    std::vector<Outline2> well;
    for (int i = 0; i <= 8; ++i) {
      const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / 8;
      const float u = (arch.along + r * std::cos(angle) - box.center.z) / box.size.z;
      const float v = (arch.height + r * std::sin(angle)) / box.size.y;
      well.push_back({std::clamp(u, -0.5f, 0.5f), std::clamp(v, 0.0f, 0.62f)});
    }
    for (float side : {-1.0f, 1.0f}) mesh.addPrism(unit.prism(0.012f, side * 0.494f), well, kArch);
  }
}

void CarModel::addWheel(WorldMesh& mesh, const Mat4& wheelSpace, float radius, float width) {
  mesh.setSurface(Surface::Tyre);
  mesh.addCylinder(wheelSpace * Mat4::scaling({width, radius * 2, radius * 2}), kTyre);
  mesh.setSurface(Surface::Paint);
  mesh.addCylinder(wheelSpace * Mat4::scaling({width * 1.04f, radius * 1.25f, radius * 1.25f}), kRim, 10);
  // Spokes across the rim show the wheel's spin.
  for (float angle : {0.0f, 60.0f, 120.0f})
    mesh.addBox(wheelSpace * Mat4::rotation(Quat::angleAxis(angle, Vec3::right())) *
                    Mat4::scaling({width * 1.08f, radius * 1.2f, radius * 0.16f}),
                kRim);
}

void CarModel::addStandingCar(WorldMesh& mesh, const Mat4& carSpace, CarBody body, const CarBox& box, Color paint) {
  // Standing wheels reach the ground; the body rides on them.
  const float radius = std::clamp(box.size.y * 0.2f, 0.2f, 0.42f);
  const float lift = radius * 0.9f;
  const float bottom = box.center.y - box.size.y / 2;
  const CarBox bodyBox{{box.center.x, box.center.y + lift / 2, box.center.z},
                       {box.size.x, box.size.y - lift, box.size.z}};
  const float axle = box.size.z * 0.33f;
  const ArchPlace arches[2] = {{box.center.z + axle, radius - lift, radius},
                               {box.center.z - axle, radius - lift, radius}};
  addBody(mesh, carSpace, body, bodyBox, paint, {}, arches);
  const float width = std::min(0.24f, box.size.x * 0.14f);
  for (const ArchPlace& a : arches)
    for (float side : {-1.0f, 1.0f})
      addWheel(mesh,
               carSpace *
                   Mat4::translation({box.center.x + side * (box.size.x / 2 - width * 0.6f), bottom + radius, a.along}),
               radius, width);
}

}  // namespace vm
