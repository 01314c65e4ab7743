/*
 * Follows one checkpoint burst from trigger to end: switching the gate object off starts it,
 * update() ages it alongside the engine's ticks, and addTo() puts its particles into the mesh's
 * moving shapes.
 */
#include <gtest/gtest.h>

#include "platform/program/Program.h"
#include "platform/ui/ParticleSystem.h"
#include "render/Effects.h"
#include "render/SkidMarks.h"
#include "render/WorldMesh.h"

namespace vm {
namespace {

struct GateScene {
  Program engine;
  SceneObject* gate = nullptr;
  GateScene() {
    engine.registerScene("Gate", [this](Scene& scene) {
      gate = &scene.createObject("CheckPoint");
      gate->transform().setPosition({0, 2, 10});
      gate->addComponent<ParticleSystem>();
    });
    engine.loadScene("Gate");
    engine.tick();
  }
};

TEST(Effects, PassingACheckpointBurstsAtItAndTheBurstDiesAway) {
  // The constructor's flag must not matter here: both values have to give more than 20 particles.
  for (bool all : {true, false}) {
    GateScene scene;
    SkidMarks skids;
    Effects effects(all);
    effects.update(scene.engine, skids);
    EXPECT_EQ(effects.particleCount(), 0u) << "nothing happens while the gate stands";
    scene.gate->setActive(false);  // as the route does once the car is through
    scene.engine.tick();
    effects.update(scene.engine, skids);
    EXPECT_GT(effects.particleCount(), 20u) << "the burst shows at every quality";
    WorldMesh mesh;
    effects.addTo(mesh);
    EXPECT_GT(mesh.moving().solids.size(), 0u) << "drawn among the moving shapes, which the baked shadows leave out";
    // 120 ticks make the two seconds, at 60 ticks a second; the effects are updated after each
    // one, as they were for the burst itself.
    for (int i = 0; i < 120; ++i) {
      scene.engine.tick();
      effects.update(scene.engine, skids);
    }
    EXPECT_EQ(effects.particleCount(), 0u) << "two seconds on the burst is gone";
  }
}

}  // namespace
}  // namespace vm
