/*
 * Adds the backdrop to a world mesh as plain coloured geometry: a banded dome and a sun disc
 * centred on the eye, and a ring of buildings centred on the car park. The sky depends on the
 * eye's position, while the skyline is placed from the still ground's vertices, so the ground must
 * be in the mesh before `addSkyline` runs. Both set the mesh's current surface, which later
 * triangles share: `addTo` puts the earlier one back, `addSkyline` leaves it at Paint.
 */
#include "render/Sky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "render/WorldMesh.h"
#include "render/WorldRenderer.h"

namespace vm {

namespace {

constexpr float kDomeRadius = 600;
constexpr Color kZenith{0.3f, 0.5f, 0.82f, 1};
constexpr Color kSunColour{1, 0.97f, 0.85f, 1};
constexpr int kBuildings = 28;

Color horizon() { return {WorldRenderer::kHorizon[0], WorldRenderer::kHorizon[1], WorldRenderer::kHorizon[2], 1}; }

Color skyAt(float elevation) {
  // The square root makes the haze give way quickly near the horizon: a quarter of the way up, the
  // colour is already halfway to the zenith's.
  const float t = std::sqrt(std::clamp(elevation, 0.0f, 1.0f));
  const Color h = horizon();
  return {h.r + (kZenith.r - h.r) * t, h.g + (kZenith.g - h.g) * t, h.b + (kZenith.b - h.b) * t, 1};
}

/// A repeatable value in 0..1 for building i's property k.
float pick(int i, int k) {
  // Depends on `i` and `k` alone, so the skyline comes out the same each time it is built. The
  // unsigned arithmetic wraps by design.
  std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(k) * 40503u;
  h = (h ^ (h >> 15)) * 2246822519u;
  return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65535.0f;
}

void addDome(WorldMesh& mesh, Vec3 eye) {
  constexpr int kAround = 24, kUp = 6;
  const float pi = std::numbers::pi_v<float>;
  auto point = [&](int a, int u) {
    const float yaw = 2 * pi * static_cast<float>(a) / kAround;
    // The tilt of 0.08 radians drops the lowest ring about 48 metres below the eye, so the sky
    // does not stop at eye level.
    const float pitch = (pi / 2) * static_cast<float>(u) / kUp - 0.08f;
    return eye + Vec3{std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw)} * kDomeRadius;
  };
  for (int u = 0; u < kUp; ++u)
    for (int a = 0; a < kAround; ++a) {
      const Vec3 p00 = point(a, u), p10 = point(a + 1, u), p01 = point(a, u + 1), p11 = point(a + 1, u + 1);
      const Color low = skyAt(static_cast<float>(u) / kUp), high = skyAt(static_cast<float>(u + 1) / kUp);
      // One colour per band reads as a smooth gradient through the fog-free haze.
      const Color band{(low.r + high.r) / 2, (low.g + high.g) / 2, (low.b + high.b) / 2, 1};
      mesh.addQuad(p00, p01, p11, p10, band);
    }
}

void addSun(WorldMesh& mesh, Vec3 eye, Vec3 toSun) {
  // At 570 metres the disc lies just inside the dome and is not hidden by it. This counts on
  // `toSun` having unit length.
  const Vec3 centre = eye + toSun * (kDomeRadius * 0.95f);
  const Vec3 side = toSun.cross(Vec3::up()).normalized();
  const Vec3 up = side.cross(toSun).normalized();
  constexpr int kRim = 16;
  const float r = 22;
  for (int i = 0; i < kRim; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRim;
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kRim;
    const Vec3 p0 = centre + (side * std::cos(a0) + up * std::sin(a0)) * r;
    const Vec3 p1 = centre + (side * std::cos(a1) + up * std::sin(a1)) * r;
    // The centre is given twice, so each quad collapses to a triangle and 16 of them make the
    // disc.
    mesh.addQuad(centre, p0, p1, centre, kSunColour);
  }
}

void addBuildings(WorldMesh& mesh, Vec3 centre) {
  mesh.setSurface(Surface::Concrete);
  for (int i = 0; i < kBuildings; ++i) {
    // Each building has a slot of about 12.9 degrees and strays at most 0.6 of it, so neighbours
    // never swap places.
    const float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) + pick(i, 0) * 0.6f) / kBuildings;
    const float distance = Sky::kSkylineRadius + pick(i, 1) * 90;
    // Squaring the height's pick makes towers rare: 0.5 gives 29 metres, not 44, within a range of
    // 14 to 74.
    const Vec3 size{18 + pick(i, 2) * 22, 14 + pick(i, 3) * pick(i, 3) * 60, 16 + pick(i, 4) * 20};
    const Vec3 foot = centre + Vec3{std::cos(angle), 0, std::sin(angle)} * distance;
    const float shade = 0.55f + pick(i, 5) * 0.3f;
    const Color wall{shade, shade * (0.95f + pick(i, 6) * 0.08f), shade * 0.92f, 1};
    // Turns the local x axis outwards along the ring, so the -x wall faces the car park.
    const Quat turn = Quat::angleAxis(-angle * 180 / std::numbers::pi_v<float>, Vec3::up());
    // The base sits 2 metres under the foot. `place` carries no scale, so the windows below are
    // laid out in metres.
    const Mat4 place = Mat4::trs(foot + Vec3{0, size.y / 2 - 2, 0}, turn, Vec3::one());
    mesh.addBox(place * Mat4::scaling(size), wall);
    // Rows of windows on the side that faces the car park: flat panes on the wall, since only their
    // front is ever seen from the car park.
    const Color glass{0.25f, 0.3f, 0.38f, 1};
    // The panes stand 5 centimetres off the wall so that the two do not flicker through each
    // other.
    const float face = -size.x / 2 - 0.05f, half = size.z * 0.43f;
    // Rows stop 3 metres short of the top: a 14 metre building gets two, at 4 and 7.5.
    for (float y = 4; y < size.y - 3; y += 3.5f) {
      const float low = y - size.y / 2 - 0.7f, high = low + 1.4f;
      mesh.addQuad(place.transformPoint({face, low, -half}), place.transformPoint({face, low, half}),
                   place.transformPoint({face, high, half}), place.transformPoint({face, high, -half}), glass);
    }
  }
  mesh.setSurface(Surface::Paint);
}

}  // namespace

void Sky::addTo(WorldMesh& mesh, Vec3 eye, Vec3 toSun) {
  const Surface surface = mesh.surface();
  mesh.setSurface(Surface::Sky);
  addDome(mesh, eye);
  addSun(mesh, eye, toSun);
  mesh.setSurface(surface);
}

void Sky::addSkyline(WorldMesh& mesh) {
  const std::vector<WorldVertex>& ground = mesh.still().ground;
  Vec3 low = Vec3::zero(), high = Vec3::zero();
  for (std::size_t i = 0; i < ground.size(); ++i) {
    const float* p = ground[i].position;
    // Starting from the first vertex keeps the origin from stretching the box. With no ground,
    // both corners stay zero and the ring stands round the origin.
    if (i == 0) low = high = {p[0], p[1], p[2]};
    low = {std::min(low.x, p[0]), std::min(low.y, p[1]), std::min(low.z, p[2])};
    high = {std::max(high.x, p[0]), std::max(high.y, p[1]), std::max(high.z, p[2])};
  }
  addBuildings(mesh, Vec3{(low.x + high.x) / 2, low.y, (low.z + high.z) / 2});
}

}  // namespace vm
