#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Texture.h"

namespace vm {

class GoogleMobileAdsDemoScript;
struct AdError;
struct RewardPlacement;

/// The class-wide state of the hub for one run.
struct GoogleMobileAdsDemoScriptState {
  /// The kept instance.
  Ref<GoogleMobileAdsDemoScript> Instance;
  /// Application key of the advertising service (`appKey`); the `ads.app_key` setting.
  std::string appKey;
};

/// The hub for rewarded videos and the outward marketing links, on the lasting
/// object "GogleAds": the first-install unlocks, the marketing sheet and its
/// poster, `Show_R` with every rewarded-video handler, and the store links.
/// The first one created survives every scene load; a later one destroys its own object.
///
/// Its creation, marketing fetch and links live in GoogleMobileAdsDemoScript.cpp,
/// the rewarded videos in GoogleMobileAdsRewards.cpp.
class GoogleMobileAdsDemoScript : public Component {
  VM_COMPONENT(GoogleMobileAdsDemoScript)
 public:
  /// The class-wide state of this run.
  static GoogleMobileAdsDemoScriptState& state(Engine& engine);
  /// The kept instance, or nullptr.
  static GoogleMobileAdsDemoScript* Instance(Engine& engine);
  /// The game's own store page ("/store/apps/details?id=com.korvadel.velmarsh" on the store host).
  static std::string applink(Engine& engine);

  /// The last marketing sheet text received.
  std::string MainString;
  /// That text split at its commas.
  std::vector<std::string> splitedString;
  /// Store link of the promoted game.
  std::string applinkURL;
  /// Picture link of the promoted game.
  std::string texturelinkURL;
  /// The promoted game's picture once fetched.
  std::optional<Texture> marketingTexture;
  /// Name of the promoted game.
  std::string marketingAppName;
  /// Address of the marketing sheet, fixed when the object is made.
  std::string base_urlget;

  /// The single-instance rule, the first-install unlocks and the marketing fetch.
  void Awake() override;
  /// Sets the advertising service up (once per run, on the kept instance).
  void Start() override;

  /// Shows a rewarded video, or tells the play area that none is available.
  void Show_R();
  /// Opens the game's own page in the app store.
  void RateUs();
  /// Opens the maker's page in the app store.
  void MoreGames();

  // --- the rewarded-video handlers ---------------------------------------------
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const RewardPlacement& ssp);
  void RewardedVideoAdShowFailedEvent(const AdError& error);
  void RewardedVideoAdClickedEvent(const RewardPlacement& ssp);

  /// Fetches the marketing sheet, then its picture.
  Routine getAllData();
  /// Fetches the promoted picture and opens the menu's poster with it.
  Routine getTexture();

 private:
  void storeFirstInstallUnlocks();
  void registerHandlers();
  void showTryAgain();
};

}  // namespace vm
