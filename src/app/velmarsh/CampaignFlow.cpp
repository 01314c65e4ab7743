#include "app/velmarsh/CampaignFlow.h"

#include <stdexcept>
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

/// Ports on 127.0.0.1 the content server tries in turn before taking any free one.
constexpr int kFirstPort = 47650;
constexpr int kPortsTried = 8;
/// Seconds of game time a scene gets to open before the flow gives up on it.
constexpr double kSceneLimit = 30;

}  // namespace

CampaignFlow::CampaignFlow(Engine& engine) : engine_(engine) {
  // The server's address reaches the game's state (the content names it, the state hash
  // counts it): the same port every run, where it is free, makes the same hashes.
  ContentServerOptions options;
  options.root = engine.assetsDir() / "online";
  for (int port = kFirstPort; port < kFirstPort + kPortsTried && !server_; ++port) {
    options.port = port;
    server_ = std::make_unique<ContentServer>(options);
    try {
      server_->bind();
    } catch (const std::runtime_error&) {
      server_.reset();
    }
  }
  if (!server_) {
    options.port = 0;
    server_ = std::make_unique<ContentServer>(options);
    server_->bind();
  }
  serving_ = std::thread([this] { server_->serve(); });
  OnlineSettings& online = engine.services().online;
  online.feedBaseUrl = server_->base();
  online.marketingBaseUrl = server_->base();
  online.networkCheckUrl = server_->base() + "/generate_204";
  engine.log().debug("campaign: online content from " + server_->base());
  // The campaign runs on game time: the same frames every run, however fast the answers come.
  engine.setAwaitAnswers(true);
}

CampaignFlow::~CampaignFlow() {
  server_->stop();
  serving_.join();
}

bool CampaignFlow::runUntilScene(const char* scene, double limitSeconds) {
  const double began = engine_.time().time();
  engine_.tick();  // a load asked for takes effect
  while (engine_.time().time() - began < limitSeconds) {
    if (Scene* active = engine_.activeScene(); active && active->name() == scene) return true;
    engine_.tick();
  }
  return false;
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
