/*
 * Builds scene objects from parsed layouts: the fixed world under one root, and for each level an
 * obstacle root and a checkpoint root. Small helpers place a box, paint it and turn it into an
 * obstacle, so world solids and level obstacles are made the same way. The level roots are built
 * complete, switched off and then stored in the play area's two arrays at the level's index, which
 * is how the play area reaches them.
 */
#include "scenes/LevelSlots.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Renderer.h"
#include "play/CheckpointRoute.h"
#include "play/PlayArea.h"
#include "scenes/ObstacleModel.h"
#include "scenes/TrafficCarBuilder.h"
#include "state/LevelTable.h"
#include "state/Tags.h"
#include "vehicles/Crashable.h"
#include "vehicles/StartCar.h"

namespace vm {

namespace {

/// A quad as a static triangle mesh: wide ground stays precise for wheel rays.
void addQuad(SceneObject& o, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // The corners must run round the edge in order, as both triangles share the diagonal from a to
  // c. The callers pass them so that (b - a) x (c - a) points up; keep that winding when adding a
  // quad.
  MeshCollider& mesh = o.addComponent<MeshCollider>();
  mesh.vertices = {a, b, c, d};
  mesh.indices = {0, 1, 2, 0, 2, 3};
}

// The size goes to the collider and the transform keeps its scale, so children or models added to
// the object are not stretched by it.
SceneObject& placeBox(Scene& scene, SceneObject* parent, const PlacedBox& box, const std::string& tag, bool trigger) {
  SceneObject& o = scene.createObject(box.name, parent);
  o.setTag(tag);
  o.transform().setPosition(box.position);
  o.transform().setRotation(Quat::angleAxis(box.heading, Vec3::up()));
  BoxCollider& collider = o.addComponent<BoxCollider>();
  collider.size = box.size;
  collider.isTrigger = trigger;
  return o;
}

void addLook(SceneObject& o, Color colour) { o.addComponent<Renderer>().material.color = colour; }

/// An obstacle or a solid of the world: its box collider, its paint and what it is drawn as.
void placeObstacle(Scene& scene, SceneObject& parent, const PlacedBox& box, Color paint) {
  SceneObject& o = placeBox(scene, &parent, box, tags::kObstacle, false);
  // A colour stored in the file wins over the caller's paint.
  addLook(o, box.look.colour.value_or(paint));
  o.addComponent<ObstacleModel>().look = box.look;
  o.addComponent<Crashable>().kind = obstacleKindName(box.look.kind);
}

// Built in the order of need: the car's plan refers to the route object, and the wake-up volume
// points at the driver of the finished car. All three hang under the slot's root and so are
// switched on and off with it.
void buildTraffic(Scene& scene, SceneObject& slot, const LevelTrafficCar& level) {
  SceneObject& route = addRoute(scene, level.name + " Route", level.route, &slot);
  TrafficCarParts car = addTrafficCar(scene, trafficCarPlan(level, route), &slot);
  if (level.wakeUp) {
    SceneObject& wake = placeBox(scene, &slot, *level.wakeUp, tags::kUntagged, true);
    wake.addComponent<StartCar>().AICar = car.driver;
  }
}

}  // namespace

void buildWorld(Scene& scene, const WorldLayout& world) {
  SceneObject& root = scene.createObject("World");
  for (const GroundPatch& g : world.grounds) {
    // A patch holds an index into the floors, not a height, so patches of one floor lie level with
    // each other.
    const float y = world.floors[g.floor];
    SceneObject& ground = scene.createObject(g.name, &root);
    addQuad(ground, {g.minX, y, g.minZ}, {g.minX, y, g.maxZ}, {g.maxX, y, g.maxZ}, {g.maxX, y, g.minZ});
    addLook(ground, Color::rgba8(90, 90, 96));
  }
  for (std::size_t i = 0; i < world.ramps.size(); ++i) {
    const Ramp& r = world.ramps[i];
    const Vec3 along = r.to - r.from;
    // Half the width, at right angles to the ramp and with no height, so that the surface does not
    // tilt sideways. A ramp of width 6 running along (0, -3, 10) gives (3, 0, 0). The ends must
    // differ horizontally, or there is no direction to normalize.
    const Vec3 side = Vec3{along.z, 0, -along.x}.normalized() * (r.width / 2);
    SceneObject& ramp = scene.createObject("Ramp" + std::to_string(i), &root);
    addQuad(ramp, r.from - side, r.to - side, r.to + side, r.from + side);
    addLook(ramp, Color::rgba8(110, 110, 116));
  }
  // Walls, pillars and lamp posts are crashed into like a level's obstacles.
  for (const PlacedBox& box : world.solids) placeObstacle(scene, root, box, Color::rgba8(160, 160, 150));
  // Kerbs are solid too, but they get neither an ObstacleModel nor a Crashable.
  for (const PlacedBox& box : world.kerbs)
    addLook(placeBox(scene, &root, box, tags::kUntagged, false), Color::rgba8(200, 200, 190));
  // Markings have no collider, so cars drive over them; with no collider to carry the size, it
  // becomes the object's scale.
  for (const PlacedBox& box : world.markings) {
    SceneObject& mark = scene.createObject(box.name, &root);
    mark.transform().setPosition(box.position);
    mark.transform().setRotation(Quat::angleAxis(box.heading, Vec3::up()));
    mark.transform().setLocalScale(box.size);
    addLook(mark, Color::rgba8(235, 235, 235));
  }
}

void buildLevelSlots(Scene& scene, const std::vector<LevelLayout>& levels, PlayArea& area) {
  SceneObject& root = scene.createObject("Levels");
  // Both arrays get their full length at once, filled with null, so a level that was refused
  // leaves a null entry and the others keep their index.
  area.ObstaclePoint.assign(kLevelObjects, nullptr);
  area.AllCheckPoint.assign(kLevelObjects, nullptr);
  for (const LevelLayout& level : levels) {
    const auto index = levelObjectIndex(level.mode, level.level);
    if (!index) continue;  // the level reader refuses such files; nothing to place
    const std::string suffix = std::to_string(level.mode) + "-" + std::to_string(level.level);

    SceneObject& obstacles = scene.createObject("ObstaclePoint " + suffix, &root);
    for (const PlacedBox& box : level.obstacles) placeObstacle(scene, obstacles, box, Color::rgba8(230, 120, 20));
    SceneObject& parking = placeBox(scene, &obstacles, level.parking, tags::kParkingPlace, false);
    addLook(parking, Color::rgba8(40, 90, 230));
    for (const LevelTrafficCar& car : level.traffic) buildTraffic(scene, obstacles, car);
    obstacles.setActive(false);

    SceneObject& checkpoints = scene.createObject("AllCheckPoint " + suffix, &root);
    // Taken by value because the name is overwritten: every checkpoint volume carries the one
    // shared name, whatever its file calls it.
    for (PlacedBox box : level.checkpoints) {
      box.name = kCheckpointName;
      SceneObject& checkpoint = placeBox(scene, &checkpoints, box, tags::kUntagged, true);
      checkpoint.addComponent<ParticleSystem>();
    }
    checkpoints.setActive(false);

    area.ObstaclePoint[static_cast<std::size_t>(*index)] = &obstacles;
    area.AllCheckPoint[static_cast<std::size_t>(*index)] = &checkpoints;
  }
}

}  // namespace vm
