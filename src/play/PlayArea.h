#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Texture.h"
#include "play/PlayAreaPanels.h"

namespace vm {

class CarCollision;
class RawImage;
class SceneObject;
class Slider;
class Text;
class TimeKeeper_AI;
class VehicleController;

/// The play scene's controller: sets a level up, runs its clock and live
/// stars, moves the checkpoints along, scores wins and losses, runs the crash
/// and rewind flow and answers the play area's buttons. It is the front that
/// scenes, buttons and automation name; the rules live in small parts (the
/// sub-mode rules, the level clock and star limits, the checkpoint route, the
/// progression over the saved state, the rewind timeline), and its operations
/// are split over files by concern: setup and clock; results; crash and
/// rewind; controls.
class PlayArea : public Component, public PlayAreaPanels {
  VM_COMPONENT(PlayArea)
 public:
  /// Class-wide state: the play area of the loaded play scene and the sub-mode being played.
  struct Shared {
    Ref<PlayArea> instance;
    int subMode = 0;
  };
  static Shared& shared(Engine& engine);

  // --- scene references and state, in the game's order (panels: PlayAreaPanels) ---
  Ref<RawImage> moreGameImage;
  Ref<SceneObject> moreGameObj;
  std::string moreGameURL;
  /// The current level's checkpoints in route order, built at setup.
  std::vector<Ref<SceneObject>> CheckPoint;
  /// Per level object index (0..29), the root of that level's checkpoints.
  std::vector<Ref<SceneObject>> AllCheckPoint;
  /// Per level object index (0..29), that level's obstacle set.
  std::vector<Ref<SceneObject>> ObstaclePoint;
  Ref<Text> FreeUnlockLevelTxt;
  Ref<SceneObject> nextBT;
  Ref<SceneObject> nextBT1;
  Ref<SceneObject> RewindObject;
  /// The player car's driving component; set when the car camera has chosen the car.
  Ref<VehicleController> PlayerController;
  Ref<Text> GameWinTargetTimeTxt;
  Ref<Text> GameWinBestTimeTxt;
  Ref<Text> GameWinScoreTxt;
  Ref<Text> GameWinCurrentTimeTxt;
  Ref<Text> GameLossTargetTimeTxt;
  Ref<Text> GameLossBestTimeTxt;
  std::vector<Ref<Text>> MissionNo;
  std::vector<Ref<RawImage>> PlayAreaStars;
  /// Index 0 is the empty star.
  std::vector<Texture> StarTex;
  Ref<RawImage> GameWinStars;
  /// Win-panel star pictures, index = stars - 1.
  std::vector<Texture> GameWinStarTex;
  Ref<Slider> RewindSlider;
  Ref<RawImage> GearButton;
  Ref<Text> TimeText;
  /// The elapsed time rounded to whole milliseconds, as the clock shows it.
  double Timer = 0;
  float TimerCounter = 0;
  float TargetTime = 0;
  bool GameOver = false;
  int CurrentCheckPoint = 0;
  Ref<SceneObject> ParkingPlace;
  Color Green = Color::rgba8(0, 255, 0);
  Color Orange = Color::rgba8(255, 165, 0);
  int Minutes = 0;
  int Seconds = 0;
  int MilliSeconds = 0;
  int Milli = 0;
  int StarP2 = 0;
  int OneTimeRewind = 1;
  bool ShowAdd = true;
  std::vector<Ref<TimeKeeper_AI>> AI_Rewind;
  Ref<SceneObject> CarSounds;

  // --- engine hooks ------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // --- setup, clock and checkpoints --------------------------------------------
  /// The car entered the green checkpoint: move the markers on.
  void EnableDisable();
  /// The button click, when the lasting sound object exists.
  void BTPlay();

  // --- results -----------------------------------------------------------------
  void GameWinMethod();
  void GameLossMethod();
  void RetryClick();
  void NextFailedClick();
  void UnlockFree();
  void CloseFreeUnlock();

  // --- crash and rewind ---------------------------------------------------------
  Routine GameCrashMethod();
  void ShowAddRewind();
  void CloseRewindClick();
  void Rewind();
  void OnValueRewind();
  void ResumeRewind();
  void CloseTryAgainAlert();
  void CloseInternetAlert();

  // --- controls and panels --------------------------------------------------------
  void PauseClick();
  /// Freezes the game; called by name 0.3 s after a pause.
  void TimeZero();
  void ResumeClick();
  void RestartClick();
  void HomeClick();
  void ChooseSubModeClick();
  void ChooseLevelClick();
  void GearClick();
  void ControllClick();
  void ControllCloseClick();
  void RateUs();
  void RateLaterClick();
  void MoreGame();
  void MoreGameURLClick();

 private:
  void setUpLevelObjects();
  void takeCar(VehicleController* controller, SceneObject* sounds);
  /// Tells the player car's collision how the level stands.
  void tellCourse();
  void showClock();
  void showLiveStars();
  void scoreWin();
  void fillLossPanel();
  void startPoster();
  void leaveScene(const std::string& scene);
  void backToMenu(int modeSelectNo, const char* logged);
  void logTap(const std::string& value);
  /// Sets the time scale and the volume back to 1, as every way out of a pause does.
  void unfreeze();

  Ref<CarCollision> carCollision_;
  bool crashes_ = true;
};

}  // namespace vm
