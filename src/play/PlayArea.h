#pragma once

#include <string>
#include <vector>

#include "online/RewardedVideoClients.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "play/CheckpointRoute.h"
#include "play/CrashRewindFlow.h"
#include "play/GamePause.h"
#include "play/LevelClock.h"
#include "play/LevelObjects.h"
#include "play/LevelResults.h"
#include "play/PlayAreaPanels.h"
#include "play/PlayAreaPoster.h"
#include "play/PlayerCar.h"
#include "play/RewindControls.h"

namespace vm {

class RawImage;
class SceneObject;
class VehicleController;

/// The play scene's controller: sets a level up, runs its clock and live
/// stars, moves the checkpoints along, scores wins and losses, runs the crash
/// and rewind flow and answers the play area's buttons. It is the front that
/// scenes, buttons and automation name; the rules live in small parts (the
/// sub-mode rules, the level clock and star limits, the checkpoint route, the
/// progression over the saved state, the rewind timeline), and its operations
/// are split over files by concern: setup and clock; results; crash and
/// rewind; controls.
class PlayArea : public RewardedVideoPlayScene,
                 public PlayAreaPanels,
                 public LevelClock,
                 public StarLimits,
                 public CheckpointRoute,
                 public LevelObjects,
                 public PlayAreaPoster,
                 public RewindControls,
                 public PlayerCar,
                 private LevelHost {
  VM_COMPONENT(PlayArea)
 public:
  /// Class-wide state: the play area of the loaded play scene and the sub-mode being played.
  struct Shared {
    Ref<PlayArea> instance;
    int subMode = 0;
  };
  static Shared& shared(Engine& engine);

  // --- scene references and state; the panels, the clock, the star limits, the
  // checkpoint route, the level objects, the poster, the rewind controls and the
  // player's car with their fields are the parts this class is made of.
  Ref<SceneObject> nextBT;
  Ref<SceneObject> nextBT1;
  Ref<RawImage> GearButton;

  /// The level is over (won, lost or crashed): the clock stands and the car's controls rest.
  bool gameOver() const { return gameOver_; }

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
  void Rewind() override;
  /// Shows `TryAgainAlert`: the rewarded video could not be shown.
  void showTryAgainNotice() override;
  void OnValueRewind();
  void ResumeRewind();
  void CloseTryAgainAlert();
  void CloseInternetAlert();

  // --- controls and panels --------------------------------------------------------
  void PauseClick();
  /// Freezes the game; called by name `GamePause::kFreezeDelay` after a pause.
  void TimeZero();
  void ResumeClick();
  void RestartClick();
  void HomeClick();
  void ChooseSubModeClick();
  void ChooseLevelClick();
  void GearClick();
  void ControllClick();
  void ControllCloseClick();
  /// Picks on-screen steering `no` (0 arrows, 1 wheel, 2 tilt) from the controls panel: the same setting as
  /// the menu's; a number that is no choice changes nothing.
  void ChangeController(int no);
  void RateUs();
  void RateLaterClick();
  void MoreGame();
  void MoreGameURLClick();
  /// Waits for the cross-promotion list's picked poster, then shows it with its link.
  Routine FetchGameImage();

  /// The clock text of a time in seconds: "mm:ss.hh" (see `vm::clockText`).
  static std::string clockText(double seconds) { return vm::clockText(seconds); }

 private:
  void setUpLevelObjects();
  void takeCar(VehicleController* controller, SceneObject* sounds);
  /// Tells the player car's collision how the level stands.
  void tellCourse();
  /// The player's car crashed: the crash routine starts, as the car's collision asks.
  void startCrash();
  void backToMenu(int modeSelectNo, const char* logged);
  void logTap(const std::string& value);

  // The level as the crash-and-rewind flow and the results see it.
  void setRunning(bool running) override;
  void loseLevel() override { GameLossMethod(); }
  void leaveScene(const std::string& scene) override;
  void unfreeze() override;
  int playedSubMode() const override;

  bool gameOver_ = false;  // described as "GameOver"
  GamePause pause_{*this, *this};
  CrashRewindFlow crashFlow_{*this, *this, *this, *this, *this};
  LevelResults results_{*this, *this, *this, *this, *this, nextBT, nextBT1};
};

}  // namespace vm
