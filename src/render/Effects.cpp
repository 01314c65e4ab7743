/*
 * Keeps short-lived particles and a glow on the parking bay, driven by the game's state. An update
 * first drops what belonged to another set of scenes, then looks for things to spawn, then ages
 * and moves the particles; drawing only reads the result. Checkpoint bursts and crash sparks need
 * a change since the last update, so the previous state is remembered, while dust, exhaust and the
 * glow follow the current one.
 */
#include "render/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleSystem.h"
#include "play/PlayArea.h"
#include "render/SkidMarks.h"
#include "render/WorldMesh.h"
#include "vehicles/CarCollision.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

constexpr Color kSpark{2.2f, 1.5f, 0.5f, 1};
constexpr Color kDust{0.55f, 0.52f, 0.48f, 0.55f};
constexpr Color kSmoke{0.35f, 0.35f, 0.37f, 0.4f};
constexpr Color kBayGlow{0.5f, 1.2f, 2.0f, 0.35f};
/// Seconds between exhaust puffs of an idling engine.
constexpr float kPuffEvery = 0.25f;

std::string sceneKeyOf(const Engine& engine) {
  std::string key;
  for (const std::string& name : engine.loadedSceneNames()) key += name + ";";
  return key;
}

}  // namespace

void Effects::spawn(Vec3 at, int count, Color colour, float speed, float life, float size, bool glows, float gravity,
                    Vec3 drift) {
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int i = 0; i < count; ++i) {
    // New particles go to the back, so the front one is the oldest and gives way when the limit is
    // reached.
    if (particles_.size() >= kMaxParticles) particles_.erase(particles_.begin());
    // The upward part lies between 0.1 and 1.1 before normalizing, so every particle starts off
    // rising, apart from its drift.
    Vec3 direction{unit(random_), unit(random_) * 0.5f + 0.6f, unit(random_)};
    Particle p;
    p.position = at;
    p.velocity = direction.normalized() * (speed * (0.5f + 0.5f * std::abs(unit(random_)))) + drift;
    p.life = life * (0.7f + 0.3f * std::abs(unit(random_)));
    p.size = size;
    p.colour = colour;
    p.glows = glows;
    p.gravity = gravity;
    particles_.push_back(p);
  }
}

// Addresses serve only as identities and are not followed, since the object may be gone. A burst
// also needs the count to fall: going from 3 to 2 spawns one, but swapping one for another at 3
// spawns none.
void Effects::watchCheckpoints(Engine& engine) {
  std::vector<std::pair<const void*, Vec3>> now;
  engine.walkActive([&](SceneObject& o) {
    if (const ParticleSystem* particles = o.getComponent<ParticleSystem>())
      now.push_back({particles, o.transform().position()});
  });
  // A checkpoint that was there last frame and is gone now has just been passed.
  for (const auto& before : checkpoints_) {
    const bool still = std::any_of(now.begin(), now.end(), [&](const auto& c) { return c.first == before.first; });
    const Vec3 at = before.second;
    if (!still && now.size() < checkpoints_.size())
      spawn(at + Vec3{0, 1.2f, 0}, 60, {0.6f, 2.0f, 0.7f, 1}, 6, 0.9f, 0.12f, true, 4);
  }
  checkpoints_ = std::move(now);
}

void Effects::watchCrash(Engine& engine) {
  const PlayArea* area = engine.findObjectOfType<PlayArea>();
  const bool crashed = area && area->gameOver();
  // Sparks fly only on the update where the game first turns to over, not on each one after it.
  if (crashed && !crashed_ && all_)
    if (SceneObject* car = engine.findWithTag("Player"))
      spawn(car->transform().position() + Vec3{0, 0.7f, 0}, 70, kSpark, 7, 0.6f, 0.06f, true, 9);
  crashed_ = crashed;
}

void Effects::watchPlayer(Engine& engine, const SkidMarks& skids, float dt) {
  // The glow is worked out anew each time and before the quality check, so it drops to 0 without a
  // player car and still works at low quality.
  bayGlow_ = 0;
  SceneObject* car = engine.findWithTag("Player");
  if (!car) return;
  if (const CarCollision* collision = car->getComponent<CarCollision>())
    if (const Image* bar = collision->FillBar.get()) {
      const float fill = bar->fillAmount();
      bayGlow_ = fill > 0.001f && fill < 0.999f ? fill : 0;
    }
  if (!all_) return;
  for (const auto& contact : skids.slidingContacts())
    spawn(contact.second + Vec3{0, 0.1f, 0}, 1, kDust, 0.8f, 1.2f, 0.35f, false, -0.3f);
  const VehicleController* controller = car->getComponent<VehicleController>();
  const RigidBody* body = car->getComponent<RigidBody>();
  const BoxCollider* chassis = car->getComponent<BoxCollider>();
  if (!controller || !body || !chassis || !controller->engineRunning() || body->velocity().length() > 1) return;
  exhaustClock_ += dt;
  if (exhaustClock_ < kPuffEvery) return;
  // Starting again from 0 gives at most one puff per update, however long the frame was.
  exhaustClock_ = 0;
  const Transform& t = car->transform();
  // A point in the car's own space: to one side, low on the chassis and 0.1 behind its rear face.
  const Vec3 pipe = t.transformPoint({chassis->size.x * 0.3f, chassis->center.y - chassis->size.y * 0.4f,
                                      chassis->center.z - chassis->size.z / 2 - 0.1f});
  spawn(pipe, 1, kSmoke, 0.3f, 1.4f, 0.18f, false, -0.4f, t.rotation().rotate(Vec3::forward()) * -0.6f);
}

void Effects::update(Engine& engine, const SkidMarks& skids) {
  const std::string key = sceneKeyOf(engine);
  if (key != sceneKey_) {
    // Forgetting the old checkpoints before looking for new ones keeps a scene change from setting
    // off bursts for those that went with it.
    particles_.clear();
    checkpoints_.clear();
    sceneKey_ = key;
  }
  const float dt = static_cast<float>(engine.time().deltaTime());
  clock_ += dt;
  watchCheckpoints(engine);
  watchCrash(engine);
  watchPlayer(engine, skids, dt);
  if (SceneObject* bay = engine.findWithTag("ParkingPlace")) {
    bayAt_ = bay->transform().position();
    bayHeading_ = bay->transform().eulerAngles().y;
    const BoxCollider* box = bay->getComponent<BoxCollider>();
    baySize_ = box ? box->size : Vec3{3, 0.05f, 5.5f};
  }
  for (Particle& p : particles_) {
    p.age += dt;
    // The floor of 0 keeps drag from reversing the motion on frames longer than 2/3 of a second.
    // Negative gravity makes dust and smoke rise.
    p.velocity = p.velocity * std::max(0.0f, 1 - 1.5f * dt) - Vec3{0, p.gravity * dt, 0};
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void Effects::addTo(WorldMesh& mesh) const {
  const Surface surface = mesh.surface();
  mesh.setMoving(true);
  for (const Particle& p : particles_) {
    // The share of life left. With a quarter left, smoke has a quarter of its opacity and 1 + 2 *
    // 0.75 = 2.5 times its size.
    const float left = 1 - p.age / p.life;
    Color c = p.colour;
    mesh.setSurface(p.glows ? Surface::Glow : Surface::Paint);
    if (!p.glows) c.a *= left;
    const float size = p.glows ? p.size : p.size * (1 + 2 * (1 - left));
    mesh.addBox(Mat4::translation(p.position) * Mat4::scaling({size, size, size}), c);
  }
  if (bayGlow_ > 0) {
    // The bay's floor glows, pulsing faster as the bar fills.
    const float pulse = 0.6f + 0.4f * std::sin(clock_ * (4 + 8 * bayGlow_));
    mesh.setSurface(Surface::Glow);
    const Color glow{kBayGlow.r, kBayGlow.g, kBayGlow.b, kBayGlow.a * pulse * (0.5f + bayGlow_)};
    mesh.addDecal(Mat4::trs(bayAt_ + Vec3{0, 0.07f, 0}, Quat::angleAxis(bayHeading_, Vec3::up()), Vec3::one()) *
                      Mat4::scaling({baySize_.x, 1, baySize_.z}),
                  glow);
  }
  // The mesh gets back the surface it came with, so later geometry is not drawn as glow.
  mesh.setSurface(surface);
  mesh.setMoving(false);
}

}  // namespace vm
