/*
 * Gathers the scene registrations in one call that passes the same engine to each scene's own
 * function; a new scene needs its line here to be registered with the others.
 */
#include "scenes/SceneCatalog.h"

#include "platform/core/Engine.h"
#include "scenes/AnalyticsTestScene.h"
#include "scenes/ChooseModeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PlayAreaScene.h"
#include "scenes/StartupScene.h"
#include "scenes/TrafficTestScene.h"

namespace vm {

void registerGameScenes(Engine& engine) {
  registerStartupScene(engine);
  registerChooseModeScene(engine);
  registerLoadingScene(engine);
  registerAnalyticsTestScene(engine);
  registerPlayAreaScene(engine);
  registerTrafficTestScene(engine);
}

}  // namespace vm
