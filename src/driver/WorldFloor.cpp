#include "driver/WorldFloor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/SolidBounds.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace vm {

namespace {

/// FNV-1a over the numbers that place the world's static colliders.
class Fingerprint {
 public:
  void add(double v) {
    const auto f = static_cast<float>(v);
    const auto* p = reinterpret_cast<const unsigned char*>(&f);
    for (std::size_t i = 0; i < sizeof f; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  void add(Vec3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

/// Metres between the car's position and the ground under it, at most.
constexpr double kStandsOn = 1.5;

bool isStatic(const Collider& c) { return !c.isTrigger && c.attachedRigidBody() == nullptr && c.enabled(); }

}  // namespace

const WorldFloor::Kept& WorldFloor::kept(Engine& engine) { return engine.classState<Kept>(); }

FloorMap WorldFloor::mapFor(Vec3 start, GroundArea area, const std::vector<const SceneObject*>& levelObstacles) {
  // The level's colliders, and the world's: every other static one.
  std::unordered_set<const Collider*> level;
  std::vector<ObstacleFootprint> obstacles;
  bool onlyBoxes = true;
  for (const SceneObject* root : levelObstacles) {
    if (!root) continue;
    const_cast<SceneObject*>(root)->walk([&](SceneObject& o) {
      for (Collider* c : o.getComponents<Collider>()) {
        level.insert(c);
        if (!o.activeInHierarchy() || !isStatic(*c)) continue;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c))
          obstacles.push_back(footprintOf(*box));
        else
          onlyBoxes = false;
      }
    });
  }
  // The world's static colliders, fingerprinted by the numbers that place them; their
  // ground meshes are placed in the world only when the world is surveyed anew.
  Fingerprint print;
  std::vector<std::pair<const Transform*, const MeshCollider*>> meshes;
  bool groundMeshes = false;
  SolidBounds bounds;
  bool bounded = true;
  engine_.walkActive([&](SceneObject& o) {
    for (Collider* c : o.getComponents<Collider>()) {
      if (level.contains(c) || !isStatic(*c)) continue;
      const Transform& t = o.transform();
      print.add(t.position());
      print.add(t.lossyScale());
      const Quat q = t.rotation();
      for (float v : {q.w, q.x, q.y, q.z}) print.add(v);
      if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
        print.add(box->center);
        print.add(box->size);
        bounds.add(t, *box);
      } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
        meshes.emplace_back(&t, mesh);
        for (const Vec3& v : mesh->vertices) print.add(v);
        groundMeshes = groundMeshes || !mesh->vertices.empty();
        bounds.add(t, *mesh);
      } else {
        bounded = false;  // a shape the bounds do not know: every ray is cast
      }
    }
  });
  if (!onlyBoxes || !groundMeshes) {
    // Obstacles of shapes the map cannot lay down, or a world without ground meshes: the level surveyed as it stands.
    return FloorScan(engine_.physics(), settings_).scan(start, area.minX, area.minZ, area.maxX, area.maxZ);
  }

  Kept& kept = engine_.classState<Kept>();
  // The survey holds the ground the car stands on (its body's middle rides about a metre over it).
  auto holdsStart = [&] {
    const auto layer = kept.map->layerAt(start.x, start.z, start.y);
    const OccupancyGrid& shape = kept.map->grid(0);
    return layer &&
           std::abs(*kept.map->ownHeight(*layer, shape.colOf(start.x), shape.rowOf(start.z)) - start.y) < kStandsOn;
  };
  if (!kept.map || kept.fingerprint != print.value() || kept.settings != settings_ || !holdsStart()) {
    kept.fingerprint = print.value();
    // The survey starts on the middle of the lowest piece of ground, whatever level came first.
    GroundArea world{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    Vec3 lowest;
    float lowestHigh = std::numeric_limits<float>::max();
    for (const auto& [t, mesh] : meshes) {
      for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        Vec3 corner[3];
        for (std::size_t k = 0; k < 3; ++k)
          corner[k] = t->transformPoint(mesh->vertices.at(static_cast<std::size_t>(mesh->indices[i + k])));
        const float high = std::max({corner[0].y, corner[1].y, corner[2].y});
        if (high < lowestHigh) {
          lowestHigh = high;
          lowest = (corner[0] + corner[1] + corner[2]) * (1.0f / 3);
        }
      }
      for (const Vec3& v : mesh->vertices) {
        const Vec3 p = t->transformPoint(v);
        world.minX = std::min(world.minX, static_cast<double>(p.x));
        world.maxX = std::max(world.maxX, static_cast<double>(p.x));
        world.minZ = std::min(world.minZ, static_cast<double>(p.z));
        world.maxZ = std::max(world.maxZ, static_cast<double>(p.z));
      }
    }
    bounds.file();
    const PhysicsFloorProbe physics(engine_.physics(), settings_, level, bounded ? &bounds : nullptr);
    const FloorScan survey(physics, settings_);
    FloorWays ways;
    kept.keep(survey.scan(lowest, world.minX, world.minZ, world.maxX, world.maxZ, &ways), ways, settings_);
    if (!holdsStart())
      kept.keep(survey.scan(start, world.minX, world.minZ, world.maxX, world.maxZ, &ways), ways, settings_);
    ++kept.surveys;
  }

  // The level surveyed as ever, on the survey's own cells, its probes answered from the survey.
  const OccupancyGrid& shape = kept.map->grid(0);
  const double cell = shape.cellSize();
  const double minX = shape.originX() + shape.colOf(area.minX) * cell,
               minZ = shape.originY() + shape.rowOf(area.minZ) * cell;
  return surveyKept(kept, obstacles, start, minX, minZ, area.maxX, area.maxZ);
}

}  // namespace vm
