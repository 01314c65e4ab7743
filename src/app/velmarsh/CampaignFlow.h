#pragma once

#include <memory>
#include <thread>

namespace vm {

class ContentServer;
class Engine;

/// The campaign's way through the game, as a player goes: the start-up scene
/// against a content server of its own on a free loopback port, the menu's taps,
/// the loading screen, and after a win the win panel's next button. Where the
/// menu cannot open a level (it is still locked because the one before was not
/// won) the level is entered directly, with a warning in the log.
class CampaignFlow {
 public:
  /// Starts the content server and points the game's online settings at it.
  explicit CampaignFlow(Engine& engine);
  ~CampaignFlow();
  CampaignFlow(const CampaignFlow&) = delete;
  CampaignFlow& operator=(const CampaignFlow&) = delete;

  /// Loads "Startup" and runs frames until the menu "ChooseMode" is loaded; false
  /// when it is not there within `limitSeconds` of game time. Before each frame it waits
  /// for the answers the services owe, so the start-up runs the same frames every time.
  bool reachMenu(double limitSeconds);
  /// Opens level `level` of `mode` in sub-mode 1: by the win panel's next button when
  /// the level before it was just won, else through the menu.
  void enter(int mode, int level, bool previousWon);

 private:
  bool pressWinNext(int level);
  bool chooseInMenu(int mode, int level);
  /// Runs frames until `scene` is the active one; false when it is not within `limitSeconds` of game time.
  bool runUntilScene(const char* scene, double limitSeconds);
  /// One frame, once the services owe no answer.
  void tickOnGameTime();

  Engine& engine_;
  std::unique_ptr<ContentServer> server_;
  std::thread serving_;
};

}  // namespace vm
