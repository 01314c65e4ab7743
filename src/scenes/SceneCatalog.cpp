#include "scenes/SceneCatalog.h"

#include "platform/core/Engine.h"

namespace vm {

void registerGameScenes(Engine& engine) {
  // The play scene is built by its own issue; until then it is empty.
  engine.registerScene("PlayArea", [](Scene&) {});
}

}  // namespace vm
