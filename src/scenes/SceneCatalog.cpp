#include "scenes/SceneCatalog.h"

#include "platform/core/Engine.h"
#include "scenes/AnalyticsTestScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PlayAreaScene.h"
#include "scenes/TrafficTestScene.h"

namespace vm {

void registerGameScenes(Engine& engine) {
  registerLoadingScene(engine);
  registerAnalyticsTestScene(engine);
  registerPlayAreaScene(engine);
  registerTrafficTestScene(engine);
}

}  // namespace vm
