// The menu's start, its refreshes and the navigation between its panels.
#include "menu/ChooseMode.h"

#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "menu/ChooseModeState.h"
#include "menu/MenuProgress.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/PartField.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

// Panel references may be empty, so a missing panel is skipped and the rest of a navigation step
// still takes effect.
void setShown(const Ref<Panel>& panel, bool shown) {
  if (Panel* p = panel.get()) p->setShown(shown);
}

}  // namespace

VM_DEFINE_COMPONENT(ChooseMode)

void ChooseMode::describe(Describe<ChooseMode>& d) {
  using Op = void (ChooseMode::*)();
  using IntOp = void (ChooseMode::*)(int);
  // Fields that come from the part structs go through asFieldOf, because a pointer such as
  // &MoreGamesSlots::moreGamesImage belongs to the part's type and not to ChooseMode.
  d.field("bg", &ChooseMode::bg)
      .field("posterImage", &ChooseMode::posterImage)
      .field("moreGamesImage", asFieldOf<ChooseMode>(&MoreGamesSlots::moreGamesImage))
      .field("moreGamesObj", asFieldOf<ChooseMode>(&MoreGamesSlots::moreGamesObj))
      .field("moreGamesURL", asFieldOf<ChooseMode>(&MoreGamesSlots::moreGamesURL))
      .field("moreGamesWaiting", asFieldOf<ChooseMode>(&MoreGamesSlots::moreGamesWaiting))
      .field("ModeAlert", &ChooseMode::ModeAlert)
      .field("SubModeAlert", &ChooseMode::SubModeAlert)
      .field("LevelAlert", &ChooseMode::LevelAlert)
      .field("SettingAlert", &ChooseMode::SettingAlert)
      .field("NoInternetAlert", &ChooseMode::NoInternetAlert)
      .field("ExitAlert", &ChooseMode::ExitAlert)
      .field("ModesStar", asFieldOf<ChooseMode>(&MenuProgressBoard::ModesStar))
      .field("LevelScores", asFieldOf<ChooseMode>(&MenuProgressBoard::LevelScores))
      .field("LevelStars", asFieldOf<ChooseMode>(&MenuProgressBoard::LevelStars))
      .property("StarTex",
                [](const ChooseMode& m) {
                  // The star pictures are described by name only, in star-count order, through a
                  // getter that builds a new list on each call.
                  std::vector<std::string> names;
                  for (const Texture& t : m.StarTex) names.push_back(t.name);
                  return names;
                })
      .field("ControllerImg", &ChooseMode::ControllerImg)
      .field("SoundOn_Off", asFieldOf<ChooseMode>(&MenuSoundSwitches::SoundOn_Off))
      .field("MusicOn_Off", asFieldOf<ChooseMode>(&MenuSoundSwitches::MusicOn_Off))
      .field("SubModeLocks", asFieldOf<ChooseMode>(&MenuProgressBoard::SubModeLocks))
      .field("LevelLocks", asFieldOf<ChooseMode>(&MenuProgressBoard::LevelLocks))
      .field("Mode", &ChooseMode::mode_)
      .field("SubMode", &ChooseMode::subMode_)
      .op("ModeSelect", static_cast<IntOp>(&ChooseMode::ModeSelect))
      .op("SubModeClick", static_cast<IntOp>(&ChooseMode::SubModeClick))
      .op("SelectLevel", static_cast<IntOp>(&ChooseMode::SelectLevel))
      .op("BackSubMode", static_cast<Op>(&ChooseMode::BackSubMode))
      .op("BackLevel", static_cast<Op>(&ChooseMode::BackLevel))
      .op("ExitYesClick", static_cast<Op>(&ChooseMode::ExitYesClick))
      .op("ExitNoClick", static_cast<Op>(&ChooseMode::ExitNoClick))
      .op("CloseInternetAlert", static_cast<Op>(&ChooseMode::CloseInternetAlert))
      .op("SetSubModeLocks", static_cast<Op>(&ChooseMode::SetSubModeLocks))
      .op("ClearUnlock", static_cast<Op>(&ChooseMode::ClearUnlock))
      .op("SettingClick", static_cast<Op>(&ChooseMode::SettingClick))
      .op("SettingcloseClick", static_cast<Op>(&ChooseMode::SettingcloseClick))
      .op("ChangeController", static_cast<IntOp>(&ChooseMode::ChangeController))
      .op("Music", static_cast<Op>(&ChooseMode::Music))
      .op("ChangeSound", static_cast<Op>(&ChooseMode::ChangeSound))
      .op("Music1", static_cast<Op>(&ChooseMode::Music1))
      .op("ChangeSound1", static_cast<Op>(&ChooseMode::ChangeSound1))
      .op("PosterClick", static_cast<Op>(&ChooseMode::PosterClick))
      .op("ClosePoster", static_cast<Op>(&ChooseMode::ClosePoster))
      .op("MoreGamesURLClick", static_cast<IntOp>(&ChooseMode::MoreGamesURLClick))
      .op("MoreGame", static_cast<Op>(&ChooseMode::MoreGame))
      .op("RateUs", static_cast<Op>(&ChooseMode::RateUs))
      .classField("ModeSelectNo", [](Engine& e) -> int& { return state(e).ModeSelectNo; })
      .classField("instance", [](Engine& e) -> Ref<ChooseMode>& { return state(e).instance; });
}

ChooseModeState& ChooseMode::state(Engine& engine) { return engine.classState<ChooseModeState>(); }

ChooseMode* ChooseMode::instance(Engine& engine) { return state(engine).instance.get(); }

// Both registrations overwrite what was there without a check, so the menu that woke last is the
// one other code finds.
void ChooseMode::Awake() {
  state(engine()).instance = this;
  RewardedVideoClients::of(engine()).menu = this;
}

// The picture is put in place before the clip starts, so the poster opens with the new image
// already on it.
void ChooseMode::openMarketingPoster(const Texture& poster) {
  if (RawImage* image = posterImage.get()) image->texture = poster;
  if (Animation* open = bg.get()) open->Play("Open");
}

// Fills the cross-promotion slots, brings the progress display up to date, opens the panel that
// was asked for and then restores the settings. Without an analytics manager there is no game
// list: fillSlots gets nullptr and hides the slots, and nothing is followed.
void ChooseMode::Start() {
  const AnalyticsManager* front = AnalyticsManager::instance(engine());
  fillSlots(*this, front ? front->gameURL.get() : nullptr);
  if (front) followList(*this, front->gameURL);
  // A play scene left while paused must not leave the menu frozen.
  engine().time().setTimeScale(1);
  // These displays depend on mode_ and subMode_, which begin at 1 and are not read back from the
  // prefs here. The player's later taps refresh them for other choices.
  showModeStars(progress());
  showLevelScores(progress(), mode_, subMode_);
  showLevelStars(progress(), mode_, subMode_);
  CheckMode();
  SetSubModeLocks();
  ClearUnlock();

  PrefsStore& prefs = engine().prefs();
  applyControllerTint(prefs.getInt(keys::kController));
  // While the marker reads 0 the switches are flipped instead of shown: stored values of 0 become
  // 1, which turns music and clicks on. A nonzero marker sends later starts to the other branch,
  // which leaves the stored values alone.
  if (prefs.getInt(keys::kFirstTimeSound) == 0) {
    Music();
    ChangeSound();
    prefs.setInt(keys::kFirstTimeSound, keys::kDoneMarker);
  } else {
    // Music1 also starts or stops the player to match the stored state, while ChangeSound1 only
    // sets the images.
    Music1();
    ChangeSound1();
  }
}

// Pressing back again leaves the dialog open, since this only ever shows it; ExitNoClick is the
// button that closes it.
void ChooseMode::Update() {
  if (engine().input().backPressed()) setShown(ExitAlert, true);
}

// --- refreshes ------------------------------------------------------------------

MenuProgress ChooseMode::progress() const { return MenuProgress(engine().prefs()); }

// Each known value sets all three panels, not just the one to open, so the result does not depend
// on which were visible in the scene.
void ChooseMode::CheckMode() {
  switch (state(engine()).ModeSelectNo) {
    case 1:
      setShown(ModeAlert, true);
      setShown(SubModeAlert, false);
      setShown(LevelAlert, false);
      break;
    case 2:
      setShown(ModeAlert, false);
      setShown(SubModeAlert, true);
      setShown(LevelAlert, false);
      break;
    case 3:
      setShown(ModeAlert, false);
      setShown(SubModeAlert, false);
      setShown(LevelAlert, true);
      break;
    default:
      break;
  }
  // The two dialogs are closed for every value, including those that leave the three panels alone.
  setShown(NoInternetAlert, false);
  setShown(ExitAlert, false);
}

// Works from mode_, so a caller that changes the mode must set the field first.
void ChooseMode::SetSubModeLocks() { showSubModeLocks(progress(), mode_); }

// Works from both mode_ and subMode_, so these must be set before the call.
void ChooseMode::ClearUnlock() { showLevelLocks(progress(), mode_, subMode_); }

// --- navigation -------------------------------------------------------------------

void ChooseMode::ModeSelect(int ModeNo) {
  BTPlay();
  // The choice is kept twice: in the prefs, where it outlasts this scene, and in mode_, which the
  // refreshes below read. Setting mode_ after SetSubModeLocks would show the locks of the previous
  // mode.
  engine().prefs().setInt(keys::kMode, ModeNo);
  mode_ = ModeNo;
  setShown(ModeAlert, false);
  setShown(SubModeAlert, true);
  SetSubModeLocks();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMode, std::to_string(mode_));
}

void ChooseMode::SubModeClick(int SubModeNo) {
  BTPlay();
  subMode_ = SubModeNo;
  // A locked sub-mode stops here: the click has sounded, but the panels stay as they are, kSubMode
  // is not written and no tap is logged.
  if (!progress().subModeUnlocked(mode_, SubModeNo)) return;
  // Stars and scores are rewritten before the level panel is shown, as they may still belong to
  // the sub-mode opened before.
  showLevelStars(progress(), mode_, subMode_);
  showLevelScores(progress(), mode_, subMode_);
  setShown(SubModeAlert, false);
  setShown(LevelAlert, true);
  engine().prefs().setInt(keys::kSubMode, SubModeNo);
  ClearUnlock();
  // Mode 2 with sub-mode 3 is logged as "2SubMode3".
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMode,
         std::to_string(mode_) + "SubMode" + std::to_string(subMode_));
}

void ChooseMode::SelectLevel(int LevelNo) {
  BTPlay();
  // Levels open from 1 upwards, so the count is also the highest playable number: with 3 open,
  // level 3 goes on and level 4 returns.
  if (LevelNo > progress().openLevels(mode_, subMode_)) return;
  // The level is stored before the scene is requested, so the prefs already hold it when "Loading"
  // starts.
  engine().prefs().setInt(keys::kLevel, LevelNo);
  engine().loadScene("Loading");
  // Sub-mode and level follow each other without a separator: mode 2, sub-mode 3, level 10 gives
  // "2SubMode310". With one-digit sub-modes the first digit after "SubMode" is the sub-mode and
  // the rest is the level.
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapLevel,
         std::to_string(mode_) + "SubMode" + std::to_string(subMode_) + std::to_string(LevelNo));
}

void ChooseMode::BackSubMode() {
  BTPlay();
  // Star totals are worked out again from the prefs on the way back. mode_ keeps its value until
  // another mode is tapped.
  showModeStars(progress());
  setShown(ModeAlert, true);
  setShown(SubModeAlert, false);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMode, "Back");
}

void ChooseMode::BackLevel() {
  BTPlay();
  // The locks are read again before the sub-mode panel returns, so it shows what the prefs hold
  // now for mode_.
  SetSubModeLocks();
  setShown(SubModeAlert, true);
  setShown(LevelAlert, false);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapLevel, "Back");
}

void ChooseMode::ExitYesClick() {
  // The tap is logged before quit is called, while the program is still running normally.
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "ExitYes");
  engine().quit();
}

void ChooseMode::ExitNoClick() {
  BTPlay();
  setShown(ExitAlert, false);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "ExitNo");
}

void ChooseMode::CloseInternetAlert() {
  BTPlay();
  setShown(NoInternetAlert, false);
}

// The handlers call this first, before any lock check, so a refused tap is still heard.
void ChooseMode::BTPlay() { BGSound::playClick(engine()); }

// The descriptor tells which kind of button was tapped, and the value tells which button or choice
// of that kind.
void ChooseMode::logTap(EventParamsString& descriptor, const std::string& value) {
  AnalyticsManager::LogFireBaseEvent(engine(), descriptor, value, true);
}

}  // namespace vm
