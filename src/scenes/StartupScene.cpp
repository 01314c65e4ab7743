/*
 * Builds the start-up screen and connects it to the component that runs the start-up. The label
 * and the no-internet panel are made before FirebaseInit, which is then given pointers to both.
 * The offline button comes last because its binding needs the object that carries FirebaseInit.
 */
#include "scenes/StartupScene.h"

#include <filesystem>

#include "analytics/CrashlyticsInit.h"
#include "analytics/FirebaseInit.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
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
  using Style = Caption::Style;
  ui.words("Logotype", &canvas, "startup.logo", Style::Logo, {0, 110}, {900, 120});
  ui.words("Tagline", &canvas, "startup.tagline", Style::Line, {0, 30}, {800, 40});
  Text& label = ui.label("LoadingText", &canvas, "LOADING", {0, -150});
  label.object().getComponent<RectTransform>()->sizeDelta = {400, 64};
  ui.words("StartupProgress", &canvas, "startup.checking", Style::Note, {0, -200}, {800, 34});
  Panel& noInternet = ui.panel("NoInternetPanel", &canvas, true, {600, 320});
  ui.say(noInternet.object(), "startup.no_internet.title", Style::Title, "wifi");
  ui.words("NoInternetText", &noInternet.object(), "startup.no_internet.body", Style::Line, {0, 25}, {540, 120});
  // Hidden once its contents are in place; FirebaseInit keeps the object, so it can bring the
  // panel up when needed.
  noInternet.object().setActive(false);

  buildAnalyticsManager(scene);

  SceneObject& startup = scene.createObject("FirebaseInit");
  FirebaseInit& init = startup.addComponent<FirebaseInit>();
  init.loadingTxt = &label;
  init.noInternetPanel = &noInternet.object();
  // A child of the panel, so it shows only together with it. The component and operation are found
  // by these strings, which must match the registered names.
  Button& offline = ui.button("PlayOfflineButton", &noInternet.object(), startup, "FirebaseInit", "PlayOffline",
                              {0, -105}, nlohmann::json::array(), {300, 56});
  ui.say(offline.object(), "startup.play_offline", Style::Button, "play");
  startup.addComponent<CrashlyticsInit>();
}

}  // namespace

void registerStartupScene(Engine& engine) { engine.registerScene("Startup", buildStartup); }

}  // namespace vm
