#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Texture.h"

namespace vm {

class Engine;

/// The play area as the rewarded-video hub calls it back. The hub sits below the
/// play scene, so the play area implements this and registers itself in
/// `RewardedVideoClients` while its scene is loaded.
class RewardedVideoPlayScene : public Component {
 public:
  /// Shows the notice that no video could be shown.
  virtual void showTryAgainNotice() = 0;
  /// The rewarded rewind: plays every car back from the crash.
  virtual void Rewind() = 0;
};

/// The menu as the hub calls it back when the marketing poster has arrived.
class MarketingPosterMenu : public Component {
 public:
  /// Puts the promoted game's picture on the poster and opens it.
  virtual void openMarketingPoster(const Texture& poster) = 0;
};

/// The scenes above the hub that it calls back, each published by its own
/// component while its scene is loaded; a handle to a scene that has been left
/// reads empty.
struct RewardedVideoClients {
  Ref<RewardedVideoPlayScene> playScene;
  Ref<MarketingPosterMenu> menu;

  static RewardedVideoClients& of(Engine& engine);
};

}  // namespace vm
