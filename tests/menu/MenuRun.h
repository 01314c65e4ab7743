#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "menu/ChooseMode.h"
#include "menu/ChooseModeState.h"
#include "online/GameURL.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Panel.h"
#include "scenes/SceneCatalog.h"
#include "state/PrefsKeys.h"
#include "support/LocalServer.h"

namespace vm::test {

namespace keys = prefs_keys;

/// A run of the menu scene: the analytics front ready (so taps are sent at
/// once), optionally with a cross-promotion list, and every outside address
/// on loopback.
class MenuRun {
 public:
  explicit MenuRun(std::uint64_t seed = 1) {
    EngineConfig config;
    config.seed = seed;
    config.services.online.marketingBaseUrl = "http://127.0.0.1:" + std::to_string(closedPort());
    engine = std::make_unique<Program>(std::move(config));
    engine->log().addSink(log);
    registerGameScenes(*engine);
    front = &engine->createObject("AnalyticsManager").addComponent<AnalyticsManager>();
    AnalyticsManager::readySignal(*engine).markReady();
    engine->tick();
  }

  /// Gives the front a list of games named `names`, with `posterOf(i)` as the poster link of game i.
  template <class PosterOf>
  void listGames(const std::vector<std::string>& names, PosterOf posterOf) {
    auto list = std::make_shared<GameURL>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      list->gameName.push_back(names[i]);
      list->gameURL.push_back("https://store.test/" + names[i]);
      list->gameImageURL.push_back(posterOf(i));
    }
    front->gameURL = list;
  }

  /// Loads the menu and runs its first frame.
  ChooseMode& open(int modeSelectNo = 1) {
    engine->classState<ChooseModeState>().ModeSelectNo = modeSelectNo;
    engine->loadScene("ChooseMode");
    engine->tick();
    takeEvents();
    return *ChooseMode::instance(*engine);
  }

  /// The analytics values sent since the last call, as "event/parameter=value".
  std::vector<std::string> takeEvents() {
    std::vector<std::string> sent;
    for (const auto& r : dynamic_cast<JsonLinesAnalyticsService&>(*engine->services().analytics).takeDelivered())
      for (const auto& [name, value] : r.params) sent.push_back(r.name + "/" + name + "=" + value);
    return sent;
  }
  const std::vector<std::string>& links() {
    return dynamic_cast<RecordingLinkOpener&>(*engine->services().links).opened();
  }
  bool loaded(const std::string& scene) {
    const auto scenes = engine->loadedSceneNames();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
  }
  int pref(const std::string& key) { return engine->prefs().getInt(key); }
  void setPref(const std::string& key, int value) { engine->prefs().setInt(key, value); }

  std::unique_ptr<Engine> engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  AnalyticsManager* front = nullptr;
};

inline bool shown(const Ref<Panel>& panel) { return panel && panel->shown(); }
inline bool active(const Ref<SceneObject>& object) { return object && object->activeSelf(); }

/// Which entries of a list of objects are active, as a string of 1 and 0.
inline std::string activeMask(const std::vector<Ref<SceneObject>>& list) {
  std::string mask;
  for (const auto& o : list) mask += active(o) ? '1' : '0';
  return mask;
}

}  // namespace vm::test
