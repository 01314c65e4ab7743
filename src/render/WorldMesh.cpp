/*
 * Turns simple shapes into lists of triangle corners in world space, ready to be uploaded as they
 * are. An add method first calls `route`, which fades the colour and points `target_` at one list,
 * and then `emit` appends corners there, three to a triangle, with no sharing between triangles.
 * The surface, fade and moving flag are state that applies to later shapes, so they must be set
 * before the shape is added. Adding to the still layer or clearing it also renews its stamp, by
 * which a renderer can tell that its kept copy is out of date.
 */
#include "render/WorldMesh.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace vm {

namespace {

/// Metres of the world one repeat of a surface's grain covers.
constexpr float kGrainMetres = 4;

/// Colours with alpha below this are drawn in the blended pass.
constexpr float kOpaqueAlpha = 0.99f;

/// Hands out the still layers' stamps: one more for every change of any mesh's still layer.
std::atomic<std::uint64_t> stamps{0};

// Subtracting the transformed origin cancels the model's translation, so only its rotation and
// scale act on the direction; normalizing then takes the length out.
Vec3 directionOf(const Mat4& model, Vec3 local) {
  return (model.transformPoint(local) - model.transformPoint(Vec3::zero())).normalized();
}

}  // namespace

// Clearing a vector keeps its capacity, so a layer refilled every frame reuses its memory.
void WorldLayer::clear() {
  solids.clear();
  ground.clear();
  seeThrough.clear();
}

// The counter is shared by all meshes and incremented atomically, so no two changes get the same
// stamp. The first one handed out is 1; 0 stays the mark of a still layer never touched.
void WorldMesh::stillChanged() { stillStamp_ = ++stamps; }

// Must run once per shape, before its first `emit`. The colour is changed in place, so the
// caller's later corners carry the faded alpha.
void WorldMesh::route(Color& color, bool ground) {
  color.a *= fade_;
  WorldLayer& layer = moving_ ? movingLayer_ : still_;
  // The sky goes to one list whatever the moving flag, and returns before the stamp: a new sky
  // each frame must not make the still layer look changed.
  if (surface_ == Surface::Sky) {
    target_ = &background_;
    return;
  }
  // Alpha is tested after the fade and outranks `ground`: an opaque floor at fade 0.5 has alpha
  // 0.5 and lands in `seeThrough`.
  target_ = color.a < kOpaqueAlpha ? &layer.seeThrough : ground ? &layer.ground : &layer.solids;
  if (!moving_) stillChanged();
}

void WorldMesh::clear() {
  still_.clear();
  stillChanged();
  clearMoving();
}

// Also puts surface, fade and the moving flag back to their defaults, so `setMoving(true)` is
// needed again before moving shapes are added.
void WorldMesh::clearMoving() {
  movingLayer_.clear();
  background_.clear();
  surface_ = Surface::Paint;
  fade_ = 1;
  moving_ = false;
}

void WorldMesh::emit(Vec3 p, Vec3 n, Color c) {
  // The grain runs across the face: projected along the axis the face looks down.
  const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
  // A floor (normal along Y) reads x and z, so the point x = 6, z = 2 gets the grain at 1.5, 0.5.
  // A wall facing X reads z and y, one facing Z reads x and y.
  const float u = ay >= ax && ay >= az ? p.x : ax >= az ? p.z : p.x;
  const float v = ay >= ax && ay >= az ? p.z : p.y;
  target_->push_back({{p.x, p.y, p.z},
                      {n.x, n.y, n.z},
                      {c.r, c.g, c.b, c.a},
                      {u / kGrainMetres, v / kGrainMetres},
                      static_cast<float>(surface_)});
}

void WorldMesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  route(color, false);
  const Vec3 n = (b - a).cross(c - a).normalized();
  for (Vec3 p : {a, b, c, a, c, d}) emit(p, n, color);
}

void WorldMesh::addPrism(const Mat4& model, std::span<const Outline2> outline, Color color) {
  if (outline.size() < 3) return;
  route(color, false);
  auto at = [&](const Outline2& o, float x) { return model.transformPoint({x, o.v, o.u}); };
  const Vec3 left = directionOf(model, {-1, 0, 0});
  // Each cap is a fan from the first corner, which is why the outline has to be convex. The right
  // cap swaps its last two corners so that it winds the opposite way.
  for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
    const Vec3 l0 = at(outline[0], -0.5f), l1 = at(outline[i], -0.5f), l2 = at(outline[i + 1], -0.5f);
    const Vec3 r0 = at(outline[0], 0.5f), r1 = at(outline[i], 0.5f), r2 = at(outline[i + 1], 0.5f);
    for (Vec3 p : {l0, l1, l2}) emit(p, left, color);
    for (Vec3 p : {r0, r2, r1}) emit(p, -left, color);
  }
  Outline2 middle{0, 0};
  for (const Outline2& o : outline) middle = {middle.u + o.u / outline.size(), middle.v + o.v / outline.size()};
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Outline2& a = outline[i];
    const Outline2& b = outline[(i + 1) % outline.size()];
    // The side of the edge away from the outline's middle is its outside.
    Outline2 out{b.v - a.v, -(b.u - a.u)};
    // For a square centred on 0, the edge from (0.5, -0.5) to (0.5, 0.5) gives `out` = (1, 0); its
    // dot product with the edge's midpoint is 0.5, so it is kept.
    if (out.u * ((a.u + b.u) / 2 - middle.u) + out.v * ((a.v + b.v) / 2 - middle.v) < 0) out = {-out.u, -out.v};
    const Vec3 n = directionOf(model, {0, out.v, out.u});
    const Vec3 la = at(a, -0.5f), lb = at(b, -0.5f), ra = at(a, 0.5f), rb = at(b, 0.5f);
    for (Vec3 p : {la, ra, rb, la, rb, lb}) emit(p, n, color);
  }
}

void WorldMesh::addDecal(const Mat4& model, Color color) {
  route(color, false);
  const float h = 0.5f;
  quad(model, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, color);
}

// The one shape that asks for the ground list. Only the normal is turned up, not the corner order.
void WorldMesh::addTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  route(color, true);
  Vec3 n = (b - a).cross(c - a).normalized();
  // Ground and ramps are lit from above whatever their winding.
  if (n.y < 0) n = -n;
  emit(a, n, color);
  emit(b, n, color);
  emit(c, n, color);
}

// Leaves routing to the caller: routing here as well would apply the fade twice, 0.5 becoming
// 0.25. The normal comes from the transformed corners, so it fits the face under uneven scaling
// too.
void WorldMesh::quad(const Mat4& model, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  const Vec3 wa = model.transformPoint(a), wb = model.transformPoint(b);
  const Vec3 wc = model.transformPoint(c), wd = model.transformPoint(d);
  const Vec3 n = (wb - wa).cross(wc - wa).normalized();
  for (Vec3 p : {wa, wb, wc, wa, wc, wd}) emit(p, n, color);
}

void WorldMesh::addBox(const Mat4& model, Color color) {
  route(color, false);
  const float h = 0.5f;
  // Each face wound so that its normal points out of the box in a left-handed world.
  const Vec3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                     {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  quad(model, c[0], c[3], c[2], c[1], color);  // -Z
  quad(model, c[4], c[5], c[6], c[7], color);  // +Z
  quad(model, c[0], c[4], c[7], c[3], color);  // -X
  quad(model, c[1], c[2], c[6], c[5], color);  // +X
  quad(model, c[3], c[7], c[6], c[2], color);  // +Y
  quad(model, c[0], c[1], c[5], c[4], color);  // -Y
}

void WorldMesh::addCylinder(const Mat4& model, Color color, int segments) {
  route(color, false);
  const Vec3 left = model.transformPoint({-0.5f, 0, 0}), right = model.transformPoint({0.5f, 0, 0});
  const Vec3 axis = directionOf(model, {1, 0, 0});
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * i / segments,
                a1 = 2 * std::numbers::pi_v<float> * (i + 1) / segments;
    const Vec3 r0{0, 0.5f * std::cos(a0), 0.5f * std::sin(a0)}, r1{0, 0.5f * std::cos(a1), 0.5f * std::sin(a1)};
    const Vec3 p0l = model.transformPoint(r0 + Vec3{-0.5f, 0, 0}), p1l = model.transformPoint(r1 + Vec3{-0.5f, 0, 0});
    const Vec3 p0r = model.transformPoint(r0 + Vec3{0.5f, 0, 0}), p1r = model.transformPoint(r1 + Vec3{0.5f, 0, 0});
    // Radial normals at both edges of a segment, shared in value with its neighbours, make the
    // side shade as round rather than faceted.
    const Vec3 n0 = directionOf(model, r0), n1 = directionOf(model, r1);
    // A darker stripe on one segment shows the wheel's spin.
    const Color tread = i == 0 ? Color{color.r * 0.4f, color.g * 0.4f, color.b * 0.4f, color.a} : color;
    emit(p0l, n0, tread);
    emit(p1l, n1, tread);
    emit(p1r, n1, tread);
    emit(p0l, n0, tread);
    emit(p1r, n1, tread);
    emit(p0r, n0, tread);
    const Color hub{color.r * 1.6f, color.g * 1.6f, color.b * 1.6f, color.a};
    for (int side = 0; side < 2; ++side) {
      const Vec3 centre = side == 0 ? left : right;
      const Vec3 n = side == 0 ? -axis : axis;
      emit(centre, n, hub);
      emit(side == 0 ? p0l : p0r, n, hub);
      emit(side == 0 ? p1l : p1r, n, hub);
    }
  }
}

void WorldMesh::addArrow(const Mat4& model, Color color) {
  route(color, false);
  const Vec3 up = directionOf(model, {0, 1, 0});
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
    for (Vec3 p : {a, b, c}) emit(model.transformPoint(p), up, color);
  };
  // Shaft from the tail to the head's base, then the head.
  tri({-0.12f, 0, -0.4f}, {0.12f, 0, -0.4f}, {0.12f, 0, 0.1f});
  tri({-0.12f, 0, -0.4f}, {0.12f, 0, 0.1f}, {-0.12f, 0, 0.1f});
  tri({-0.3f, 0, 0.1f}, {0.3f, 0, 0.1f}, {0, 0, 0.5f});
}

void WorldMesh::addRing(const Mat4& model, Color color, float innerRadius, int segments) {
  route(color, false);
  const Vec3 up = directionOf(model, {0, 1, 0});
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * i / segments,
                a1 = 2 * std::numbers::pi_v<float> * (i + 1) / segments;
    const Vec3 o0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, o1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
    // Scales the outer point inwards: an inner radius of 0.4 gives a factor of 0.8, so (0.5, 0, 0)
    // becomes (0.4, 0, 0).
    const Vec3 i0 = o0 * (innerRadius / 0.5f), i1 = o1 * (innerRadius / 0.5f);
    for (Vec3 p : {i0, o0, o1, i0, o1, i1}) emit(model.transformPoint(p), up, color);
  }
}

}  // namespace vm
