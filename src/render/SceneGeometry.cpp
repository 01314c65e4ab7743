#include "render/SceneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Renderer.h"
#include "render/CarModel.h"
#include "render/ObstacleModels.h"
#include "render/WorldMesh.h"
#include "scenes/ObstacleModel.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/VehicleController.h"
#include "vehicles/WheelAlignment.h"

namespace vm {

namespace {

constexpr Color kUnpainted{0.62f, 0.62f, 0.66f, 1};
constexpr Color kShadow{0, 0, 0, 0.45f};
/// Width of a drawn tyre, metres.
constexpr float kTyreWidth = 0.24f;
constexpr Color kBayLine{0.95f, 0.95f, 0.95f, 1};
/// Turns a flat arrow (pointing along +Z) to point straight down.
const Quat kPointDown = Quat::angleAxis(90, Vec3::right());

/// The colour an object is drawn in, or none when its renderer hides it.
std::optional<Color> paintOf(const SceneObject& object) {
  if (const Renderer* renderer = object.getComponent<Renderer>()) {
    if (!renderer->enabled()) return std::nullopt;
    Color c = renderer->material.color;
    if (!renderer->material.shader.transparent) c.a = 1;
    return c;
  }
  if (object.tag() == tags::kPlayer) return SceneGeometry::kPlayerPaint;
  return kUnpainted;
}

Mat4 placeOf(const Transform& t, Vec3 localCentre, Vec3 size) {
  return Mat4::trs(t.position(), t.rotation(), t.lossyScale()) * Mat4::translation(localCentre) * Mat4::scaling(size);
}

/// Half the distance between a car's left and right wheels, or 0 for an object that is not a car.
float halfTrackOf(SceneObject& object) {
  if (!object.getComponent<RigidBody>()) return 0;
  float half = 0;
  for (const WheelCollider* wheel : object.getComponentsInChildren<WheelCollider>(Visit::All)) {
    const float x = std::abs(wheel->transform().localPosition().x);
    half = half == 0 ? x : std::min(half, x);
  }
  return half;
}

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

/// The body a driving car is drawn with: the player's three cars by their names, traffic by its name's hash.
CarBody drivingBodyOf(const SceneObject& car) {
  const std::string& name = car.name();
  if (name == "Hatchback") return CarBody::Hatchback;
  if (name == "Sedan") return CarBody::Saloon;
  if (name == "Pickup") return CarBody::Pickup;
  // Traffic rides the small chassis, so it gets the low bodies.
  constexpr CarBody kTraffic[] = {CarBody::Hatchback, CarBody::Saloon, CarBody::Estate};
  return kTraffic[std::hash<std::string>{}(name) % std::size(kTraffic)];
}

/// The lamps a car lights from its own state: head lamps while its engine runs (traffic always),
/// brake lamps while a wheel brakes, the reversing lamps in reverse.
CarLamps lampsOf(SceneObject& car) {
  CarLamps lamps;
  const VehicleController* controller = car.getComponent<VehicleController>();
  lamps.head = !controller || controller->engineRunning();
  lamps.reverse = controller && controller->gear() < 0;
  for (const WheelCollider* wheel : car.getComponentsInChildren<WheelCollider>(Visit::All))
    lamps.brake = lamps.brake || wheel->brakeTorque > 0;
  return lamps;
}

void addCar(WorldMesh& mesh, SceneObject& object, const BoxCollider& chassis, Color paint, bool blobShadow) {
  const Transform& t = object.transform();
  const Mat4 space = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
  std::vector<ArchPlace> arches;
  const float bottom = chassis.center.y - chassis.size.y / 2;
  for (const WheelCollider* wheel : object.getComponentsInChildren<WheelCollider>(Visit::All)) {
    const Vec3 at = wheel->transform().localPosition();
    if (at.x < 0) continue;  // one arch place per axle; the body draws both sides
    arches.push_back({at.z, wheel->radius - bottom, wheel->radius});  // where it rests on its springs
  }
  CarModel::addBody(mesh, space, drivingBodyOf(object), {chassis.center, chassis.size}, paint, lampsOf(object), arches);
  if (blobShadow) {
    // A soft patch of shade on the ground under the car stands in for its shadow.
    const Vec3 half{chassis.size.x * 0.55f, 0, chassis.size.z * 0.54f};
    const Mat4 ground = Mat4::trs(t.position() + Vec3{0, 0.03f, 0}, t.rotation(), Vec3::one());
    const Surface surface = mesh.surface();
    mesh.setSurface(Surface::Glow);
    mesh.addQuad(ground.transformPoint({-half.x, 0, -half.z}), ground.transformPoint({-half.x, 0, half.z}),
                 ground.transformPoint({half.x, 0, half.z}), ground.transformPoint({half.x, 0, -half.z}),
                 {kShadow.r, kShadow.g, kShadow.b, kShadow.a * paint.a});
    mesh.setSurface(surface);
  }
}

/// What a ground patch is made of: the street is asphalt, decks, landings and ramps concrete.
Surface groundSurfaceOf(const SceneObject& object) {
  return startsWith(object.name(), "Street") ? Surface::Asphalt : Surface::Concrete;
}

void addCollider(WorldMesh& mesh, SceneObject& object, const Collider& collider, Color paint) {
  const Transform& t = object.transform();
  const ColliderShape shape = collider.shape();
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      mesh.addBox(placeOf(t, shape.center, shape.size), paint);
      break;
    case ColliderShape::Kind::Sphere:
    case ColliderShape::Kind::Capsule: {
      // Round shapes are rare props; an upright cylinder reads as well as a sphere.
      const float d = shape.radius * 2;
      const float h = shape.kind == ColliderShape::Kind::Capsule ? shape.height : d;
      const Quat upright = shape.direction == 1   ? Quat::angleAxis(90, Vec3::forward())
                           : shape.direction == 2 ? Quat::angleAxis(90, Vec3::up())
                                                  : Quat::identity();
      mesh.addCylinder(Mat4::trs(t.position(), t.rotation(), t.lossyScale()) * Mat4::translation(shape.center) *
                           Mat4::rotation(upright) * Mat4::scaling({h, d, d}),
                       paint);
      break;
    }
    case ColliderShape::Kind::Mesh: {
      if (!shape.vertices || !shape.indices) break;
      const auto& v = *shape.vertices;
      const auto& idx = *shape.indices;
      auto corner = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < v.size(); };
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle naming a corner the mesh does not have is skipped, as physics refuses it.
        if (!corner(idx[i]) || !corner(idx[i + 1]) || !corner(idx[i + 2])) continue;
        mesh.addTriangle(t.transformPoint(v[idx[i]]), t.transformPoint(v[idx[i + 1]]), t.transformPoint(v[idx[i + 2]]),
                         paint);
      }
      break;
    }
    case ColliderShape::Kind::Plane: {
      const float r = 200;
      mesh.addTriangle(t.transformPoint({-r, 0, -r}), t.transformPoint({-r, 0, r}), t.transformPoint({r, 0, r}), paint);
      mesh.addTriangle(t.transformPoint({-r, 0, -r}), t.transformPoint({r, 0, r}), t.transformPoint({r, 0, -r}), paint);
      break;
    }
  }
}

/// A checkpoint: an upright hoop on two posts, in the particle colour.
void addCheckpoint(WorldMesh& mesh, SceneObject& object, const ParticleSystem& particles) {
  const Transform& t = object.transform();
  const BoxCollider* box = object.getComponent<BoxCollider>();
  const Vec3 size = box ? box->size.scaled(t.lossyScale()) : Vec3{4, 3, 1};
  const Vec3 base = box ? t.transformPoint(box->center - Vec3{0, box->size.y / 2, 0}) : t.position();
  Color c = particles.startColor;
  c.a = 1;
  const float width = std::max(size.x, 2.0f);
  const float height = std::max(size.y, 2.0f);
  const Mat4 frame = Mat4::trs(base, t.rotation(), Vec3::one());
  const float post = 0.18f;
  mesh.addBox(frame * Mat4::translation({-width / 2, height / 2, 0}) * Mat4::scaling({post, height, post}), c);
  mesh.addBox(frame * Mat4::translation({width / 2, height / 2, 0}) * Mat4::scaling({post, height, post}), c);
  mesh.addBox(frame * Mat4::translation({0, height, 0}) * Mat4::scaling({width + post, post, post}), c);
  // A diamond in the middle of the arch: the checkpoint's shape, not only its colour, tells it apart.
  mesh.addBox(frame * Mat4::translation({0, height * 0.6f, 0}) * Mat4::rotation(Quat::angleAxis(45, Vec3::forward())) *
                  Mat4::scaling({0.6f, 0.6f, 0.12f}),
              c);
  // The checkpoint to drive through next (the game tags it) also carries an arrow pointing down at it,
  // so the next one and the one after differ in more than colour.
  if (object.tag() == "CheckPoint")
    mesh.addArrow(
        frame * Mat4::translation({0, height + 1.4f, 0}) * Mat4::rotation(kPointDown) * Mat4::scaling({1.6f, 1, 1.6f}),
        c);
}

/// The parking place: a painted outline on the ground and an arrow for the heading the level asks for.
void addParkingPlace(WorldMesh& mesh, SceneObject& object, Color paint, int headingRule) {
  const Transform& t = object.transform();
  const BoxCollider* box = object.getComponent<BoxCollider>();
  const Vec3 size = box ? box->size : Vec3{3, 0.05f, 5.5f};
  const Vec3 ground = t.position() + Vec3{0, 0.03f, 0};
  const Mat4 bay = Mat4::trs(ground, t.rotation(), t.lossyScale());
  const float line = 0.15f;
  // Painted on: flat quads, the lines a little above the bay's fill.
  mesh.addDecal(bay * Mat4::translation({-size.x / 2, 0.02f, 0}) * Mat4::scaling({line, 1, size.z}), kBayLine);
  mesh.addDecal(bay * Mat4::translation({size.x / 2, 0.02f, 0}) * Mat4::scaling({line, 1, size.z}), kBayLine);
  mesh.addDecal(bay * Mat4::translation({0, 0.02f, -size.z / 2}) * Mat4::scaling({size.x, 1, line}), kBayLine);
  mesh.addDecal(bay * Mat4::translation({0, 0.02f, size.z / 2}) * Mat4::scaling({size.x, 1, line}), kBayLine);
  mesh.addDecal(bay * Mat4::translation({0, 0.01f, 0}) * Mat4::scaling({size.x - line, 1, size.z - line}), paint);
  const Mat4 flat = Mat4::translation(ground + Vec3{0, 0.05f, 0});
  const float length = std::min(size.x, size.z) * 0.9f;
  if (headingRule == 0) {
    // Any heading will do: a ring instead of an arrow.
    mesh.addRing(flat * Mat4::scaling({length, 1, length}), kBayLine, 0.38f);
    return;
  }
  const float heading = headingRule < 0 ? 0.0f : static_cast<float>(headingRule);
  mesh.addArrow(flat * Mat4::rotation(Quat::angleAxis(heading, Vec3::up())) * Mat4::scaling({length, 1, length}),
                kBayLine);
}

void addWheel(WorldMesh& mesh, SceneObject& object, const WheelAlignment& alignment) {
  const WheelCollider* wheel = alignment.wheelSource.get();
  const float radius = wheel ? wheel->radius * wheel->transform().lossyScale().y : 0.35f;
  const Transform& t = object.transform();
  CarModel::addWheel(mesh, Mat4::trs(t.position(), t.rotation(), Vec3::one()), radius, kTyreWidth);
}

void addObstacle(WorldMesh& mesh, SceneObject& object, const ObstacleModel& model, Color paint) {
  const BoxCollider* box = object.getComponent<BoxCollider>();
  if (!box || !box->enabled()) return;
  const Transform& t = object.transform();
  const Mat4 frame = Mat4::trs(t.transformPoint(box->center), t.rotation(), Vec3::one());
  ObstacleLook look = model.look;
  Color drawn = paint;
  if (look.kind == ObstacleKind::ParkedCar && !look.colour) {
    const Vec3 p = t.position();
    drawn = ObstacleModels::trafficPaint(static_cast<unsigned>(std::abs(p.x * 7 + p.z * 13)));
    drawn.a = paint.a;
  }
  mesh.setFade(paint.a);
  drawn.a = 1;
  ObstacleModels::add(mesh, frame, box->size.scaled(t.lossyScale()), look, drawn);
  mesh.setFade(1);
}

/// Bay numbers painted flat on the ground as seven-segment digits, `frame` at the number's middle
/// with its reading direction along local +X and its top towards local +Z.
void addNumber(WorldMesh& mesh, const Mat4& frame, int number, Color paint) {
  // Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
  constexpr unsigned char kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  struct Segment {
    float x, z, w, d;
  };
  constexpr float kW = 0.36f, kH = 0.6f, kT = 0.07f;
  const Segment segments[7] = {{0, kH / 2, kW, kT},  {kW / 2, kH / 4, kT, kH / 2},   {kW / 2, -kH / 4, kT, kH / 2},
                               {0, -kH / 2, kW, kT}, {-kW / 2, -kH / 4, kT, kH / 2}, {-kW / 2, kH / 4, kT, kH / 2},
                               {0, 0, kW, kT}};
  const std::string digits = std::to_string(number);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const float x = (static_cast<float>(i) - (static_cast<float>(digits.size()) - 1) / 2) * (kW + 0.16f);
    const unsigned char lit = kDigits[digits[i] - '0'];
    for (int s = 0; s < 7; ++s)
      if (lit & (1u << s))
        mesh.addDecal(frame * Mat4::translation({x + segments[s].x, 0.005f, segments[s].z}) *
                          Mat4::scaling({segments[s].w, 1, segments[s].d}),
                      paint);
  }
}

/// A painted mark on the ground (a shape with a look and no collider): lane marks are arrows, bay lines
/// lines; the box the object's scale gives is what it covers.
void addMarking(WorldMesh& mesh, SceneObject& object, Color paint, int& bays) {
  const Transform& t = object.transform();
  const Vec3 size = t.lossyScale();
  if (startsWith(object.name(), "LaneMark")) {
    const float length = std::max(size.x, size.z);
    mesh.addArrow(Mat4::trs(t.position() + Vec3{0, 0.006f, 0}, t.rotation(), Vec3::one()) *
                      Mat4::scaling({length * 0.6f, 1, length}),
                  paint);
    return;
  }
  // Only the top of a painted line is ever seen.
  mesh.addDecal(Mat4::trs(t.position(), t.rotation(), size) * Mat4::translation({0, 0.5f, 0}), paint);
  if (startsWith(object.name(), "BayLine")) {
    // The bay beside each line carries its number near the line's far end, read from the lane.
    const Mat4 bay = Mat4::trs(t.position(), t.rotation(), Vec3::one()) *
                     Mat4::translation({size.x / 2 - 0.8f, 0.004f, 1.5f}) *
                     Mat4::rotation(Quat::angleAxis(-90, Vec3::up()));
    addNumber(mesh, bay, ++bays, paint);
  }
}

/// Whether an object moves or comes and goes by itself: a car or a wheel, a checkpoint, the bay.
bool movesItself(SceneObject& object) {
  if (const WheelAlignment* wheel = object.getComponent<WheelAlignment>(); wheel && wheel->enabled()) return true;
  return object.getComponent<ParticleSystem>() || object.tag() == tags::kParkingPlace || halfTrackOf(object) > 0;
}

/// Whether an object is drawn with what moves: it or what it belongs to moves (a car's parts move with
/// it). Everything else is the still car park.
bool drawnMoving(SceneObject& object) {
  for (SceneObject* o = &object; o; o = o->parent())
    if (movesItself(*o)) return true;
  return false;
}

/// Whether an object may draw anything at all: only a look or a solid shape is drawn.
bool mayDraw(const SceneObject& object) {
  if (object.getComponent<Renderer>()) return true;
  const auto colliders = object.getComponents<Collider>();
  return std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return !c->isTrigger; });
}

void mix(std::uint64_t& h, float f) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof f);
  std::memcpy(&bits, &f, sizeof f);
  h = (h ^ bits) * 1099511628211ull;
}

bool isWithin(const SceneObject& object, const SceneObject* root) {
  for (const SceneObject* o = &object; o && root; o = o->parent())
    if (o == root) return true;
  return false;
}

/// Adds one object in its look (in the layer the caller picked).
void addObject(WorldMesh& mesh, SceneObject& object, int headingRule, bool blobShadows, int& bays) {
  if (const WheelAlignment* wheel = object.getComponent<WheelAlignment>(); wheel && wheel->enabled()) {
    addWheel(mesh, object, *wheel);
    return;
  }
  if (const ParticleSystem* particles = object.getComponent<ParticleSystem>()) {
    addCheckpoint(mesh, object, *particles);
    return;
  }
  const std::optional<Color> paint = paintOf(object);
  if (!paint) return;
  if (object.tag() == tags::kParkingPlace) {
    addParkingPlace(mesh, object, *paint, headingRule);
    return;
  }

  if (const ObstacleModel* model = object.getComponent<ObstacleModel>()) {
    addObstacle(mesh, object, *model, *paint);
    return;
  }
  const auto colliders = object.getComponents<Collider>();
  if (colliders.empty() && object.getComponent<Renderer>()) {
    addMarking(mesh, object, *paint, bays);
    return;
  }
  const bool car = halfTrackOf(object) > 0;
  mesh.setSurface(car ? Surface::Paint : groundSurfaceOf(object));
  if (startsWith(object.name(), "Pavement")) mesh.setSurface(Surface::Pavement);
  for (const Collider* collider : colliders) {
    if (collider->isTrigger || !collider->enabled()) continue;
    const auto* chassis = dynamic_cast<const BoxCollider*>(collider);
    if (car && chassis) {
      addCar(mesh, object, *chassis, *paint, blobShadows);
      continue;
    }
    addCollider(mesh, object, *collider, *paint);
  }
  mesh.setSurface(Surface::Paint);
}

}  // namespace

std::uint64_t SceneGeometry::stillSignature(Engine& engine) {
  std::uint64_t h = 1469598103934665603ull;
  engine.walkActive([&](SceneObject& object) {
    if (!mayDraw(object) || drawnMoving(object)) return;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(&object);
    h = (h ^ static_cast<std::uint64_t>(at)) * 1099511628211ull;
    const Transform& t = object.transform();
    const Vec3 p = t.position(), s = t.lossyScale();
    const Quat q = t.rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) mix(h, f);
    const std::optional<Color> paint = paintOf(object);
    for (float f :
         {paint ? 1.0f : 0.0f, paint ? paint->r : 0, paint ? paint->g : 0, paint ? paint->b : 0, paint ? paint->a : 0})
      mix(h, f);
    for (const Collider* collider : object.getComponents<Collider>())
      mix(h, static_cast<float>(collider->enabled() * 2 + collider->isTrigger));
  });
  return h;
}

void SceneGeometry::collect(Engine& engine, WorldMesh& mesh, const SceneObject* hidden, bool blobShadows,
                            Layers layers) {
  const int headingRule = engine.prefs().getInt(prefs_keys::kTurnAround);
  int bays = 0;
  engine.walkActive([&](SceneObject& object) {
    if (isWithin(object, hidden)) return;
    const bool moving = drawnMoving(object);
    if (layers == Layers::MovingOnly && !moving) return;
    mesh.setMoving(moving);
    addObject(mesh, object, headingRule, blobShadows, bays);
    mesh.setMoving(false);
  });
}

}  // namespace vm
