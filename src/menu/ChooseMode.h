#pragma once

#include <string>
#include <vector>

#include "menu/MenuProgressBoard.h"
#include "menu/MenuSoundSwitches.h"
#include "menu/MoreGamesSlots.h"
#include "online/RewardedVideoClients.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Texture.h"

namespace vm {

class Animation;
class EventParamsString;
class MenuProgress;
class Panel;
class RawImage;
struct ChooseModeState;

/// The menu scene's controller: the mode, sub-mode and level panels with their
/// star totals, scores and locks, the exit dialog, the settings panel with the
/// controller choice and the music and sound switches, the marketing poster's
/// buttons, the cross-promotion slots and the store links.
///
/// Selection and navigation live in ChooseMode.cpp, settings and links in
/// ChooseModeSettings.cpp. The progress display, the sound switches and the
/// cross-promotion slots are parts it is made of, each with its own fields.
class ChooseMode : public MarketingPosterMenu,
                   public MoreGamesSlots,
                   public MenuProgressBoard,
                   public MenuSoundSwitches {
  VM_COMPONENT(ChooseMode)
 public:
  /// The class-wide state of this run (`ModeSelectNo`, `instance`).
  static ChooseModeState& state(Engine& engine);
  /// The menu of the loaded menu scene, or nullptr.
  static ChooseMode* instance(Engine& engine);

  // --- scene references, in the game's order --------------------------------
  /// The marketing poster's animation, with the clips "Open" and "Close".
  Ref<Animation> bg;
  Ref<RawImage> posterImage;
  Ref<Panel> ModeAlert;
  Ref<Panel> SubModeAlert;
  Ref<Panel> LevelAlert;
  Ref<Panel> SettingAlert;
  Ref<Panel> NoInternetAlert;
  Ref<Panel> ExitAlert;
  /// One image per controller choice; the chosen one is tinted green.
  std::vector<Ref<RawImage>> ControllerImg;

  // --- engine hooks ------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void openMarketingPoster(const Texture& poster) override;
  /// The back key opens the exit dialog.
  void Update() override;

  // --- selection and navigation --------------------------------------------------
  void ModeSelect(int ModeNo);
  void SubModeClick(int SubModeNo);
  void SelectLevel(int LevelNo);
  void BackSubMode();
  void BackLevel();
  void ExitYesClick();
  void ExitNoClick();
  void CloseInternetAlert();
  void SetSubModeLocks();
  void ClearUnlock();

  // --- settings, poster and links ------------------------------------------------
  void SettingClick();
  void SettingcloseClick();
  void ChangeController(int no);
  /// Toggles the background music.
  void Music();
  /// Toggles the button sound effects.
  void ChangeSound();
  /// Shows and applies the stored music state without changing it.
  void Music1();
  /// Shows the stored sound-effect state without changing it.
  void ChangeSound1();
  void PosterClick();
  void ClosePoster();
  void MoreGamesURLClick(int URLNo);
  void MoreGame();
  void RateUs();

 private:
  /// The saved progress, read from this run's prefs store.
  MenuProgress progress() const;
  void CheckMode();
  void applyControllerTint(int chosen);
  void BTPlay();
  void logTap(EventParamsString& descriptor, const std::string& value);

  // The menu's current mode and sub-mode, described as "Mode" and "SubMode".
  int mode_ = 1;
  int subMode_ = 1;
};

}  // namespace vm
