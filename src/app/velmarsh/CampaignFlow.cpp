#include "app/velmarsh/CampaignFlow.h"

#include <chrono>
#include <thread>

#include "app/content-server/ContentServer.h"
#include "driver/LevelRun.h"
#include "menu/ChooseMode.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

/// Seconds of game time a scene gets to open before the flow gives up on it.
constexpr double kSceneLimit = 30;
/// Wall-clock seconds the flow waits, before one frame, for the answers the services
/// owe (the web layer's own time limits end a request well before).
constexpr double kAnswerWait = 60;

}  // namespace

CampaignFlow::CampaignFlow(Engine& engine) : engine_(engine) {
  ContentServerOptions options;
  options.root = engine.assetsDir() / "online";
  options.port = 0;
  server_ = std::make_unique<ContentServer>(options);
  server_->bind();
  serving_ = std::thread([this] { server_->serve(); });
  OnlineSettings& online = engine.services().online;
  online.feedBaseUrl = server_->base();
  online.marketingBaseUrl = server_->base();
  online.networkCheckUrl = server_->base() + "/generate_204";
  engine.log().debug("campaign: online content from " + server_->base());
}

CampaignFlow::~CampaignFlow() {
  server_->stop();
  serving_.join();
}

bool CampaignFlow::runUntilScene(const char* scene, double limitSeconds) {
  const double began = engine_.time().time();
  tickOnGameTime();  // a load asked for takes effect
  while (engine_.time().time() - began < limitSeconds) {
    if (Scene* active = engine_.activeScene(); active && active->name() == scene) return true;
    tickOnGameTime();
  }
  return false;
}

void CampaignFlow::tickOnGameTime() {
  // A web answer or a service's check lands in the frame after it was asked for,
  // however long it takes on the wall clock: the same frames then run every time.
  const auto asked = std::chrono::steady_clock::now();
  while (engine_.services().answersOwed() > 0 &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() < kAnswerWait)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  engine_.tick();
}

bool CampaignFlow::reachMenu(double limitSeconds) {
  engine_.loadScene("Startup");
  return runUntilScene("ChooseMode", limitSeconds);
}

bool CampaignFlow::pressWinNext(int level) {
  SceneObject* next = engine_.find("WinNextButton");
  auto* button = next ? next->getComponent<Button>() : nullptr;
  if (!button || engine_.prefs().getInt(prefs_keys::kLevel) != level) return false;
  return button->press() && runUntilScene("Loading", kSceneLimit);
}

bool CampaignFlow::chooseInMenu(int mode, int level) {
  if (PlayArea* area = PlayArea::shared(engine_).instance.get()) {
    area->HomeClick();
    if (!runUntilScene("ChooseMode", kSceneLimit)) return false;
  }
  ChooseMode* menu = ChooseMode::instance(engine_);
  if (!menu) return false;
  menu->ModeSelect(mode);
  menu->SubModeClick(1);
  menu->SelectLevel(level);
  // A locked level stays in the menu: the tap opens nothing.
  return runUntilScene("Loading", 1);
}

void CampaignFlow::enter(int mode, int level, bool previousWon) {
  if (level > 1 && previousWon && pressWinNext(level)) return;
  if (chooseInMenu(mode, level)) return;
  engine_.log().warning("campaign: level " + std::to_string(mode) + "-" + std::to_string(level) +
                        " cannot be opened from the menu (still locked); entering it directly");
  enterLevel(engine_, mode, 1, level);
}

}  // namespace vm
