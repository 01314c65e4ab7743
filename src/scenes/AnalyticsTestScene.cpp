/*
 * Gives the engine a scene builder that creates the sound object first, then an object carrying
 * the analytics manager.
 */
#include "scenes/AnalyticsTestScene.h"

#include "analytics/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "scenes/LastingObjects.h"

namespace vm {

void registerAnalyticsTestScene(Engine& engine) {
  engine.registerScene("AnalyticsTest", [](Scene& scene) {
    buildForSound(scene);
    scene.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
  });
}

}  // namespace vm
