#pragma once

namespace vm {

class Engine;
class GoogleMobileAdsDemoScript;

/// The lasting rewarded-video and store hub as the play area reaches it: the
/// script on "GogleAds", found afresh at each call since it lives in the
/// lasting scene and may not exist in a run started past the start-up.
class RewardHub {
 public:
  explicit RewardHub(Engine& engine) : engine_(engine) {}
  /// The hub's object exists in this run.
  bool present() const;
  /// Shows a rewarded video (`Show_R`).
  void showRewardedVideo() const;
  /// Opens the store page to rate the game.
  void rateUs() const;
  /// Opens the maker's other games.
  void moreGames() const;

 private:
  /// The hub's script, or nullptr after a warning that names `operation`.
  GoogleMobileAdsDemoScript* script(const char* operation) const;

  Engine& engine_;
};

}  // namespace vm
