#pragma once

#include <string>
#include <vector>

#include "online/RewardedVideoClients.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Texture.h"

namespace vm {

class Animation;
class EventParamsString;
class Panel;
class RawImage;
class SceneObject;
class Text;
struct ChooseModeState;

/// The menu scene's controller: the mode, sub-mode and level panels with their
/// star totals, scores and locks, the exit dialog, the settings panel with the
/// controller choice and the music and sound switches, the marketing poster's
/// buttons, the cross-promotion slots and the store links.
///
/// Selection and navigation live in ChooseMode.cpp, settings and links in
/// ChooseModeSettings.cpp.
class ChooseMode : public MarketingPosterMenu {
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
  /// One picture per cross-promotion slot.
  std::vector<Ref<RawImage>> moreGamesImage;
  /// The slot objects, parallel to `moreGamesImage`; hidden until their picture arrives.
  std::vector<Ref<SceneObject>> moreGamesObj;
  /// Store link of the game in each filled slot, in slot order; filled when the scene starts.
  std::vector<std::string> moreGamesURL;
  Ref<Panel> ModeAlert;
  Ref<Panel> SubModeAlert;
  Ref<Panel> LevelAlert;
  Ref<Panel> SettingAlert;
  Ref<Panel> NoInternetAlert;
  Ref<Panel> ExitAlert;
  /// Star total of mode M at index M-1.
  std::vector<Ref<Text>> ModesStar;
  /// Best score of level L at index L-1.
  std::vector<Ref<Text>> LevelScores;
  /// Star picture of level L at index L-1.
  std::vector<Ref<RawImage>> LevelStars;
  /// Star picture per star count 0 to 3.
  std::vector<Texture> StarTex;
  /// One image per controller choice; the chosen one is tinted green.
  std::vector<Ref<RawImage>> ControllerImg;
  /// Sound-effect images: entry 0 shown while on, entry 1 while off.
  std::vector<Ref<SceneObject>> SoundOn_Off;
  /// Music images: entry 0 shown while on, entry 1 while off.
  std::vector<Ref<SceneObject>> MusicOn_Off;
  /// Lock image of sub-mode S at index S-1.
  std::vector<Ref<SceneObject>> SubModeLocks;
  /// Lock image of level L at index L-1.
  std::vector<Ref<SceneObject>> LevelLocks;
  /// The menu's current mode and sub-mode.
  int Mode = 1;
  int SubMode = 1;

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
  /// Fetches a slot's picture and shows the slot once it has arrived.
  Routine moreGames(Ref<RawImage> rawImage, std::string URL, Ref<SceneObject> game);

 private:
  void fillMoreGamesSlots();
  void SetModeStars();
  void SetLevelScore();
  void SetLevelStars();
  void CheckMode();
  void applyControllerTint(int chosen);
  void BTPlay();
  void logTap(EventParamsString& descriptor, const std::string& value);
};

}  // namespace vm
