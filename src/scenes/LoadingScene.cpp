#include "scenes/LoadingScene.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LastingObjects.h"
#include "scenes/LevelLayout.h"
#include "scenes/LevelTopView.h"
#include "scenes/UiBuilder.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

/// How many tips the catalogue holds ("loading.tip1" ...); the level picks one, so each level has its own.
constexpr int kTips = 6;

void buildLoading(Scene& scene) {
  using Style = Caption::Style;
  buildMissingLastingObjects(scene);
  UiBuilder ui(scene);
  // A screen of its own, at the reference size as the other scenes' canvases are, so that an
  // upright window stacks its parts as one column.
  SceneObject& canvas = ui.panel("Canvas", nullptr, true, RectTransform::kReferenceCanvas).object();
  PrefsStore& prefs = scene.engine().prefs();
  const int mode = prefs.getInt(prefs_keys::kMode), level = prefs.getInt(prefs_keys::kLevel);
  ui.words("LevelTitle", &canvas, "loading.level", Style::Title, {0, 238}, {800, 64}).getComponent<Caption>()->values =
      {std::to_string(mode), std::to_string(level)};
  ui.words("ModeName", &canvas, "menu.mode" + std::to_string(mode) + ".name", Style::Line, {0, 190}, {700, 36});
  try {
    const LevelLayout layout = loadLevelLayout(levelFile(scene.engine().assetsDir() / "levels", mode, level));
    ui.image("LevelMap", &canvas, "", {0, 40}, {390, 260}).texture = levelTopView(layout, 390, 260);
  } catch (const LevelDataError& error) {
    scene.engine().log().warning(std::string("loading screen: no top view of the level: ") + error.what());
  }
  Text& text = ui.label("LoadingText", &canvas, "", {0, -140});
  text.object().getComponent<RectTransform>()->sizeDelta = {400, 60};
  const int tip = ((mode * 10 + level) % kTips + kTips) % kTips + 1;
  ui.words("LoadingTip", &canvas, "loading.tip" + std::to_string(tip), Style::Line, {0, -225}, {780, 80});

  SceneObject& loader = scene.createObject("Loading");
  Loading& loading = loader.addComponent<Loading>();
  loading.loadingText = &text;
}

}  // namespace

void registerLoadingScene(Engine& engine) { engine.registerScene("Loading", buildLoading); }

}  // namespace vm
