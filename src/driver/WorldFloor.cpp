#include "driver/WorldFloor.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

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

/// A static box of a level's obstacle set, as an upright box on the ground plane.
struct Footprint {
  Vec3 center;
  /// Unit axes of the box across the ground plane (x and z of its local x and z axes).
  double ax = 1, az = 0, bx = 0, bz = 1;
  double halfA = 0, halfB = 0;
  double bottom = 0, top = 0;
};

Footprint footprintOf(const BoxCollider& box) {
  const Transform& t = box.object().transform();
  const Vec3 scale = t.lossyScale();
  const Vec3 half{std::abs(box.size.x * scale.x) / 2, std::abs(box.size.y * scale.y) / 2,
                  std::abs(box.size.z * scale.z) / 2};
  Footprint f;
  f.center = t.transformPoint(box.center);
  const Vec3 right = t.right(), up = t.up(), forward = t.forward();
  // The vertical reach of the box, whatever its tilt.
  const double reach = std::abs(right.y) * half.x + std::abs(up.y) * half.y + std::abs(forward.y) * half.z;
  f.bottom = f.center.y - reach;
  f.top = f.center.y + reach;
  const double ra = std::hypot(right.x, right.z), rb = std::hypot(forward.x, forward.z);
  if (ra > 1e-6) f.ax = right.x / ra, f.az = right.z / ra;
  if (rb > 1e-6) f.bx = forward.x / rb, f.bz = forward.z / rb;
  // A tilted box covers more of the ground than its upright size.
  f.halfA = half.x * ra + std::abs(up.x * f.ax + up.z * f.az) * half.y;
  f.halfB = half.z * rb + std::abs(up.x * f.bx + up.z * f.bz) * half.y;
  return f;
}

/// Answers a level's survey from the world's survey: the ground it holds, the ways it
/// found free, and the level's obstacles standing on them.
class KeptFloorProbe final : public FloorProbe {
 public:
  KeptFloorProbe(const WorldFloor::Kept& kept, const FloorScanSettings& settings,
                 const std::vector<Footprint>& obstacles)
      : cells_(kept.cells), layers_(kept.map->layers()), settings_(settings), shape_(kept.map->grid(0)) {
    covered_.assign(cells_.size(), 0);
    for (const Footprint& f : obstacles) cover(f);
  }

  bool groundUnder(double x, double z, double fromHeight, double depth, double& height) const override {
    const int c = shape_.colOf(x), r = shape_.rowOf(z);
    if (!shape_.inside(c, r)) return false;
    const WorldFloor::Kept::Cell& cell = cells_[index(c, r)];
    const int layer = surfaceLayer(cell, fromHeight + settings_.headroom, fromHeight - depth);
    if (layer < 0 || covered(layer, c, r)) return false;
    height = cell.height[static_cast<std::size_t>(layer)];
    return true;
  }

  bool solidBetween(Vec3 from, Vec3 to) const override {
    const int c = shape_.colOf(from.x), r = shape_.rowOf(from.z);
    const int tc = shape_.colOf(to.x), tr = shape_.rowOf(to.z);
    if (!shape_.inside(c, r) || !shape_.inside(tc, tr)) return true;
    const WorldFloor::Kept::Cell& cell = cells_[index(c, r)];
    const double ground = from.y - settings_.probeHeight;
    const int layer = surfaceLayer(cell, ground + settings_.maxStep, ground - settings_.maxStep);
    const int direction = tc > c ? 0 : tc < c ? 1 : tr > r ? 2 : 3;
    if (layer < 0) return true;
    return (cell.ways[static_cast<std::size_t>(layer)] >> direction & 1u) == 0;
  }

  bool answersWorthKeeping() const override { return false; }

 private:
  /// The layer whose ground at the cell is the highest between `bottom` and `top`, or -1.
  int surfaceLayer(const WorldFloor::Kept::Cell& cell, double top, double bottom) const {
    int best = -1;
    double bestHeight = 0;
    for (int layer = 0; layer < layers_; ++layer) {
      const float h = cell.height[static_cast<std::size_t>(layer)];
      if (h == h && h <= top && h >= bottom && (best < 0 || h > bestHeight)) {
        best = layer;
        bestHeight = h;
      }
    }
    return best;
  }

  std::size_t index(int c, int r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(shape_.cols()) + static_cast<std::size_t>(c);
  }
  bool covered(int layer, int c, int r) const { return (covered_[index(c, r)] >> layer & 1u) != 0; }

  /// Marks the ground an obstacle stands on: what a ray down from above would find on
  /// top of it, or a ray across at bumper height would meet.
  void cover(const Footprint& f) {
    const double cell = shape_.cellSize();
    const double reach = std::hypot(f.halfA, f.halfB) + cell;
    const int c0 = std::max(0, shape_.colOf(f.center.x - reach)),
              c1 = std::min(shape_.cols() - 1, shape_.colOf(f.center.x + reach));
    const int r0 = std::max(0, shape_.rowOf(f.center.z - reach)),
              r1 = std::min(shape_.rows() - 1, shape_.rowOf(f.center.z + reach));
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const double dx = shape_.centerX(c) - f.center.x, dz = shape_.centerY(r) - f.center.z;
        if (std::abs(dx * f.ax + dz * f.az) > f.halfA + cell / 2 ||
            std::abs(dx * f.bx + dz * f.bz) > f.halfB + cell / 2)
          continue;
        const WorldFloor::Kept::Cell& ground = cells_[index(c, r)];
        for (int layer = 0; layer < layers_; ++layer) {
          const float h = ground.height[static_cast<std::size_t>(layer)];
          if (h == h && f.top > h + settings_.maxStep && f.bottom < h + settings_.headroom)
            covered_[index(c, r)] |= static_cast<std::uint8_t>(1u << layer);
        }
      }
    }
  }

  const std::vector<WorldFloor::Kept::Cell>& cells_;
  int layers_;
  FloorScanSettings settings_;
  const OccupancyGrid& shape_;
  /// Per cell, a bit for each layer whose ground a level's obstacle stands on.
  std::vector<std::uint8_t> covered_;
};

/// The survey's cells laid out for a level's survey to read.
std::vector<WorldFloor::Kept::Cell> keptCells(const FloorMap& map, const FloorWays& ways) {
  const OccupancyGrid& shape = map.grid(0);
  std::vector<WorldFloor::Kept::Cell> cells(static_cast<std::size_t>(shape.cols()) *
                                            static_cast<std::size_t>(shape.rows()));
  for (int r = 0; r < shape.rows(); ++r) {
    for (int c = 0; c < shape.cols(); ++c) {
      WorldFloor::Kept::Cell& cell =
          cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(shape.cols()) + static_cast<std::size_t>(c)];
      cell.height.fill(std::numeric_limits<float>::quiet_NaN());
      for (int layer = 0; layer < map.layers(); ++layer)
        if (const auto h = map.ownHeight(layer, c, r))
          cell.height[static_cast<std::size_t>(layer)] = static_cast<float>(*h);
      cell.ways = ways.bits(c, r);
    }
  }
  return cells;
}

}  // namespace

const WorldFloor::Kept& WorldFloor::kept(Engine& engine) { return engine.classState<Kept>(); }

FloorMap WorldFloor::mapFor(Vec3 start, GroundArea area, const std::vector<const SceneObject*>& levelObstacles) {
  // The level's colliders, and the world's: every other static one.
  std::unordered_set<const Collider*> level;
  std::vector<Footprint> obstacles;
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
      } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
        meshes.emplace_back(&t, mesh);
        for (const Vec3& v : mesh->vertices) print.add(v);
        groundMeshes = groundMeshes || !mesh->vertices.empty();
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
  if (!kept.map || kept.fingerprint != print.value() || !holdsStart()) {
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
    const PhysicsFloorProbe physics(engine_.physics(), settings_, level);
    const FloorScan survey(physics, settings_);
    FloorWays ways;
    kept.map = survey.scan(lowest, world.minX, world.minZ, world.maxX, world.maxZ, &ways);
    if (!holdsStart()) kept.map = survey.scan(start, world.minX, world.minZ, world.maxX, world.maxZ, &ways);
    kept.cells = keptCells(*kept.map, ways);
    ++kept.surveys;
  }

  // The level surveyed as ever, on the survey's own cells, its probes answered from the survey.
  const OccupancyGrid& shape = kept.map->grid(0);
  const double cell = shape.cellSize();
  const double minX = shape.originX() + shape.colOf(area.minX) * cell,
               minZ = shape.originY() + shape.rowOf(area.minZ) * cell;
  const KeptFloorProbe probe(kept, settings_, obstacles);
  return FloorScan(probe, settings_).scan(start, minX, minZ, area.maxX, area.maxZ);
}

}  // namespace vm
