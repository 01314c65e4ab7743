#include "scenes/StartupScene.h"

#include <filesystem>

#include "analytics/CrashlyticsInit.h"
#include "analytics/FirebaseInit.h"
#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LastingObjects.h"
#include "scenes/UiBuilder.h"

namespace vm {

namespace {

void buildStartup(Scene& scene) {
  UiBuilder ui(scene);
  SceneObject& canvas = ui.element("Canvas", nullptr, {}, RectTransform::kReferenceCanvas);
  Text& label = ui.label("LoadingText", &canvas, "LOADING", {0, -200});
  Panel& noInternet = ui.panel("NoInternetPanel", &canvas, true);
  noInternet.object().setActive(false);

  buildAnalyticsManager(scene);

  SceneObject& startup = scene.createObject("FirebaseInit");
  FirebaseInit& init = startup.addComponent<FirebaseInit>();
  init.loadingTxt = &label;
  init.noInternetPanel = &noInternet.object();
  startup.addComponent<CrashlyticsInit>();
}

}  // namespace

void registerStartupScene(Engine& engine) { engine.registerScene("Startup", buildStartup); }

}  // namespace vm
