#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Renderer.h"
#include "render/SceneGeometry.h"
#include "render/SkidMarks.h"
#include "render/WorldMesh.h"
#include "scenes/CarFactory.h"
#include "vehicles/VehicleSettings.h"

namespace vm {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBayLine{0.95f, 0.95f, 0.95f, 1};

bool sameColour(const WorldVertex& v, Color c) {
  return std::abs(v.color[0] - c.r) < 1e-3f && std::abs(v.color[1] - c.g) < 1e-3f && std::abs(v.color[2] - c.b) < 1e-3f;
}

std::size_t countColour(const std::vector<WorldVertex>& list, Color c) {
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [&](const WorldVertex& v) { return sameColour(v, c); }));
}

SceneObject& boxAt(Scene& scene, const char* name, Vec3 at, Color colour) {
  SceneObject& o = scene.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<BoxCollider>();
  o.addComponent<Renderer>().material.color = colour;
  return o;
}

/// One of each kind of thing the world draws, each in a colour of its own.
struct LookScene {
  Program engine;
  Renderer* hidden = nullptr;
  Renderer* seeThrough = nullptr;

  explicit LookScene(int headingRule = 90) {
    engine.prefs().setInt("TurnAround", headingRule);
    engine.registerScene("Looks", [this](Scene& scene) {
      boxAt(scene, "Wall", {0, 1, 10}, kRed);
      hidden = boxAt(scene, "Hidden", {5, 1, 10}, {1, 0, 1, 1}).getComponent<Renderer>();
      hidden->setEnabled(false);
      seeThrough = boxAt(scene, "Pillar", {-5, 1, 10}, {1, 1, 0, 1}).getComponent<Renderer>();

      SceneObject& volume = scene.createObject("WakeUp");
      volume.addComponent<BoxCollider>().isTrigger = true;

      SceneObject& checkpoint = scene.createObject("CheckPoint");
      checkpoint.transform().setPosition({0, 0, 20});
      BoxCollider& gate = checkpoint.addComponent<BoxCollider>();
      gate.isTrigger = true;
      gate.size = {4, 3, 1};
      checkpoint.addComponent<ParticleSystem>().startColor = kGreen;

      SceneObject& ground = scene.createObject("Floor");
      MeshCollider& mesh = ground.addComponent<MeshCollider>();
      mesh.vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
      mesh.indices = {0, 1, 2, 0, 2, 3, 0, 3, 9};  // the last triangle names a corner that is not there
      ground.addComponent<Renderer>().material.color = {0.3f, 0.3f, 0.3f, 1};

      SceneObject& bay = boxAt(scene, "Bay", {30, 0, 0}, kBlue);
      bay.setTag("ParkingPlace");
      bay.getComponent<BoxCollider>()->size = {3, 0.05f, 5.5f};
    });
    engine.loadScene("Looks");
    engine.tick();
  }

  WorldMesh collect() {
    WorldMesh mesh;
    SceneGeometry::collect(engine, mesh);
    return mesh;
  }
};

TEST(SceneGeometry, EachObjectIsDrawnInItsOwnLookOrNotAtAll) {
  LookScene scene;
  WorldMesh mesh = scene.collect();
  EXPECT_EQ(countColour(mesh.still().solids, kRed), 36u) << "a box is twelve triangles in its material's colour";
  EXPECT_EQ(countColour(mesh.still().solids, {1, 0, 1, 1}), 0u) << "a disabled renderer hides its object";
  EXPECT_GT(countColour(mesh.moving().solids, kGreen), 0u) << "a checkpoint shows in its particles' start colour";
  // The next checkpoint (tagged so by the game) carries an arrow pointing down at it.
  const std::size_t plain = countColour(mesh.moving().solids, kGreen);
  scene.engine.find("CheckPoint")->setTag("CheckPoint");
  const WorldMesh next = scene.collect();
  EXPECT_EQ(countColour(next.moving().solids, kGreen), plain + 9) << "one arrow more";
  // The 3 m arch stands on the bottom of its 3 m box, so its top is at 1.5 m; above that only the arrow is green.
  std::vector<Vec3> arrow;
  for (const WorldVertex& v : next.moving().solids)
    if (sameColour(v, kGreen) && v.position[1] > 1.8f) arrow.push_back({v.position[0], v.position[1], v.position[2]});
  ASSERT_EQ(arrow.size(), 9u);
  const auto byHeight = [](Vec3 a, Vec3 b) { return a.y < b.y; };
  const Vec3 tip = *std::min_element(arrow.begin(), arrow.end(), byHeight);
  const Vec3 tail = *std::max_element(arrow.begin(), arrow.end(), byHeight);
  EXPECT_NEAR(tail.y - tip.y, 0.9f * 1.6f, 1e-3f) << "the arrow stands upright";
  EXPECT_NEAR(tip.x, 0, 1e-3f) << "and points down at the middle of the arch";
  EXPECT_NEAR(tip.z, 20, 1e-3f);
  EXPECT_EQ(mesh.still().ground.size(), 6u)
      << "the floor is ground, which casts no shadow; a broken triangle is left out";
  EXPECT_EQ(countColour(mesh.still().seeThrough, {1, 1, 0, 1}), 0u);

  // The see-through effect swaps in a transparent material: the pillar moves to the blended pass.
  Material faded = scene.seeThrough->material;
  faded.shader = Shader{"Transparent/Diffuse", true};
  faded.color.a = 0.3f;
  scene.seeThrough->material = faded;
  mesh = scene.collect();
  EXPECT_EQ(countColour(mesh.still().seeThrough, {1, 1, 0, 1}), 36u);
  EXPECT_EQ(countColour(mesh.still().solids, {1, 1, 0, 1}), 0u);
  EXPECT_NEAR(mesh.still().seeThrough.front().color[3], 0.3f, 1e-4f);
}

// The window keeps the still car park from frame to frame and builds only what moves again: that
// must leave the kept layer exactly as it was, and the fingerprint it is kept by must change with
// anything the still car park is drawn from (and not with what moves).
TEST(SceneGeometry, WhatMovesIsBuiltAgainWithoutTouchingTheKeptCarPark) {
  LookScene scene;
  WorldMesh mesh = scene.collect();
  const WorldLayer still = mesh.still();
  const std::uint64_t stamp = mesh.stillStamp();
  const std::size_t moving = mesh.moving().solids.size();
  ASSERT_GT(moving, 0u);
  for (int frame = 0; frame < 2; ++frame) {
    mesh.clearMoving();
    SceneGeometry::collect(scene.engine, mesh, nullptr, true, SceneGeometry::Layers::MovingOnly);
    EXPECT_EQ(mesh.stillStamp(), stamp) << "frame " << frame;
    EXPECT_EQ(mesh.still().solids.size(), still.solids.size());
    EXPECT_EQ(mesh.still().ground.size(), still.ground.size());
    EXPECT_EQ(mesh.moving().solids.size(), moving) << "the checkpoint and the bay, once";
  }

  const std::uint64_t signature = SceneGeometry::stillSignature(scene.engine);
  scene.engine.find("CheckPoint")->transform().setPosition({3, 0, 20});
  scene.engine.tick();
  EXPECT_EQ(SceneGeometry::stillSignature(scene.engine), signature) << "a checkpoint is not the still car park";
  const auto changed = [&](const char* what, const std::function<void()>& change) {
    const std::uint64_t before = SceneGeometry::stillSignature(scene.engine);
    change();
    EXPECT_NE(SceneGeometry::stillSignature(scene.engine), before) << what;
  };
  changed("a wall moved", [&] { scene.engine.find("Wall")->transform().setPosition({0, 1, 11}); });
  changed("a pillar faded", [&] {
    scene.seeThrough->material.shader = Shader{"Transparent/Diffuse", true};
    scene.seeThrough->material.color.a = 0.3f;
  });
  changed("a hidden object shown", [&] { scene.hidden->setEnabled(true); });
  changed("a wall's collider turned off",
          [&] { scene.engine.find("Wall")->getComponent<BoxCollider>()->setEnabled(false); });
}

/// Where the parking marker reaches furthest from the bay's middle, as directions on the ground.
std::vector<Vec3> markerReach(const WorldMesh& mesh, Vec3 bay) {
  float furthest = 0;
  std::vector<Vec3> reach;
  for (const WorldVertex& v : mesh.moving().solids) {
    // The marker is the flat shape lying above the bay's outline.
    if (!sameColour(v, kBayLine) || v.position[1] < bay.y + 0.07f) continue;
    const Vec3 d{v.position[0] - bay.x, 0, v.position[2] - bay.z};
    if (d.length() > furthest + 1e-3f) {
      furthest = d.length();
      reach.clear();
    }
    if (d.length() > furthest - 1e-3f) reach.push_back(d.normalized());
  }
  return reach;
}

TEST(SceneGeometry, TheParkingArrowPointsAlongTheHeadingTheLevelAsksFor) {
  const struct {
    int rule;
    float heading;
  } rules[] = {{90, 90}, {180, 180}, {270, 270}, {-1, 0}};
  for (const auto& r : rules) {
    SCOPED_TRACE("rule " + std::to_string(r.rule));
    LookScene scene(r.rule);
    const std::vector<Vec3> reach = markerReach(scene.collect(), {30, 0, 0});
    ASSERT_EQ(reach.size(), 1u) << "an arrow has one tip";
    EXPECT_NEAR(reach[0].x, std::sin(r.heading * kDegToRad), 1e-3f);
    EXPECT_NEAR(reach[0].z, std::cos(r.heading * kDegToRad), 1e-3f);
  }
  // Any heading will do: a ring, reaching equally far all round.
  LookScene any(0);
  const std::vector<Vec3> reach = markerReach(any.collect(), {30, 0, 0});
  EXPECT_GT(reach.size(), 8u);
}

/// A car on wide ground, thrown sideways so its tyres slide.
struct SlidingCar {
  Program engine;
  CarParts parts;
  VehicleSettings* settings = nullptr;

  SlidingCar() {
    engine.registerScene("Slide", [this](Scene& scene) {
      scene.createObject("Ground").addComponent<PlaneCollider>();
      settings = &scene.createObject("VehicleSettings").addComponent<VehicleSettings>();
      parts = buildCar(scene, CarPlan{});
    });
    engine.loadScene("Slide");
    engine.run(60);  // settles on its springs
  }

  std::size_t marksAfterSliding(bool marksOff) {
    settings->skidmarksOff = marksOff;
    SkidMarks marks;
    parts.body->setVelocity({9, 0, 0});
    for (int i = 0; i < 20; ++i) {
      engine.tick();
      marks.update(engine);
    }
    return marks.segmentCount();
  }
};

// A car's parts (its wheels, its centre of mass, its cameras' mounts) move with it: were any of them
// taken for the still car park, the kept car park would be built again every frame.
TEST(SceneGeometry, ADrivingCarLeavesTheStillCarParksFingerprintAsItWas) {
  SlidingCar car;
  const std::uint64_t signature = SceneGeometry::stillSignature(car.engine);
  car.parts.body->setVelocity({9, 0, 0});
  car.engine.run(20);
  EXPECT_EQ(SceneGeometry::stillSignature(car.engine), signature);
  WorldMesh mesh;
  SceneGeometry::collect(car.engine, mesh);
  EXPECT_TRUE(mesh.still().solids.empty()) << "nothing of the car is in the still layer";
  EXPECT_FALSE(mesh.moving().solids.empty());
}

TEST(SkidMarks, SlidingTyresMarkTheGroundUnlessMarksAreOff) {
  SlidingCar rolling;
  SkidMarks still;
  rolling.engine.run(10);
  still.update(rolling.engine);
  EXPECT_EQ(still.segmentCount(), 0u) << "a car at rest leaves no marks";

  SlidingCar on;
  EXPECT_GT(on.marksAfterSliding(false), 4u);
  SlidingCar off;
  EXPECT_EQ(off.marksAfterSliding(true), 0u);
}

}  // namespace
}  // namespace vm
