/*
 * Turns a collider's fields and its object's scale into a Bullet shape stored in the record, and
 * computes solid volumes for weighting the centre of mass. Box, sphere and capsule sizes use
 * absolute values and a minimum extent, while centres and mesh corners keep the sign of the scale.
 * The volumes skip the minimum, so a flat box counts as 0 here although its shape has some
 * thickness.
 */
#include "platform/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Collider.h"

namespace vm {

namespace {

// Smallest half extent or radius given to Bullet: a box of zero height becomes 0.002 high, not
// degenerate.
constexpr float kMinExtent = 1e-3f;
constexpr float kPi = std::numbers::pi_v<float>;

float largest(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// All checks come before the record's arrays are touched, as Bullet reads the indices in place. An
// empty vertex list fails too, since no index is below 0.
bool buildMesh(ColliderRecord& record, const ColliderShape& shape, Vec3 scale, std::string& problem) {
  if (!shape.vertices || !shape.indices || shape.indices->empty() || shape.indices->size() % 3 != 0) {
    problem = "needs three indices per triangle";
    return false;
  }
  const auto vertexCount = static_cast<int>(shape.vertices->size());
  for (int index : *shape.indices) {
    if (index < 0 || index >= vertexCount) {
      problem = "has an index outside its " + std::to_string(vertexCount) + " vertices";
      return false;
    }
  }
  record.meshVertices.clear();
  for (Vec3 v : *shape.vertices) {
    const Vec3 s = v.scaled(scale);
    record.meshVertices.insert(record.meshVertices.end(), {s.x, s.y, s.z});
  }
  record.meshIndices = *shape.indices;
  // Bullet keeps these addresses, so both vectors must be full before this and unchanged while the
  // shape lives. Six indices make two triangles.
  record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
      vertexCount, record.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  record.shape = std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
  return true;
}

}  // namespace

Vec3 absScale(Vec3 scale) { return {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}; }

bool buildShape(ColliderRecord& record, Vec3 rawScale, std::string& problem) {
  const ColliderShape shape = record.collider->shape();
  const Vec3 scale = absScale(rawScale);
  // The shape goes before the array because a mesh shape points into it.
  record.shape.reset();
  record.meshArray.reset();
  // The signed scale moves the centre to the mirrored side: centre x 1 at scale -2 gives -2.
  record.offset = toBt(shape.center.scaled(rawScale));
  record.builtScale = rawScale;
  // Cleared even if the build fails, so a bad mesh is not retried, and warned about, on every
  // sync.
  record.shapeDirty = false;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet takes half extents: size 2 at scale 3 gives 3.
      const Vec3 half = absScale(shape.size.scaled(scale)) * 0.5f;
      record.shape = std::make_unique<btBoxShape>(
          btVector3(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)));
      return true;
    }
    case ColliderShape::Kind::Sphere:
      record.shape = std::make_unique<btSphereShape>(std::max(std::abs(shape.radius) * largest(scale), kMinExtent));
      return true;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(shape.direction, 0, 2);
      const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
      const float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
      const float radius = std::max(std::abs(shape.radius) * across, kMinExtent);
      // Bullet's capsule height leaves out the round ends. Height 2 with radius 0.5 gives a
      // cylinder of 1; height 0.8 gives 0, which is a sphere.
      const float cylinder = std::max(std::abs(shape.height) * along - 2 * radius, 0.0f);
      if (axis == 0)
        record.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (axis == 1)
        record.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      else
        record.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return true;
    }
    case ColliderShape::Kind::Mesh:
      record.offset = {0, 0, 0};
      return buildMesh(record, shape, rawScale, problem);
    case ColliderShape::Kind::Plane:
      record.offset = {0, 0, 0};
      record.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      return true;
  }
  return false;
}

// Pass an absolute scale: the sphere and capsule cases take its largest component as it is.
float shapeVolume(const ColliderShape& shape, Vec3 scale) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 s = absScale(shape.size.scaled(scale));
      return s.x * s.y * s.z;
    }
    case ColliderShape::Kind::Sphere: {
      const float r = std::abs(shape.radius) * largest(scale);
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
      const float r = std::abs(shape.radius) * largest(scale);
      // As in buildShape, the ends are taken off first: radius 0.5 and height 2 at scale 1 give
      // 0.785 for the cylinder plus 0.524 for the ends.
      const float h = std::max(std::abs(shape.height) * largest(scale) - 2 * r, 0.0f);
      return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::Plane:
      break;
  }
  return 0;
}

}  // namespace vm
