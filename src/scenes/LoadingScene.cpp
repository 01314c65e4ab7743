#include "scenes/LoadingScene.h"

#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "scenes/LastingObjects.h"
#include "state/Loading.h"

namespace vm {

void registerLoadingScene(Engine& engine) {
  engine.registerScene("Loading", [](Scene& scene) {
    buildMissingLastingObjects(scene);
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Panel>();
    SceneObject& label = scene.createObject("LoadingText", &canvas);
    Text& text = label.addComponent<Text>();

    SceneObject& loader = scene.createObject("Loading");
    Loading& loading = loader.addComponent<Loading>();
    loading.loadingText = &text;
  });
}

}  // namespace vm
