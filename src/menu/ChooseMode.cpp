// The menu's start, its refreshes and the navigation between its panels.
#include "menu/ChooseMode.h"

#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "menu/ChooseModeState.h"
#include "online/GameURL.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "state/PrefsKeys.h"
#include "state/LevelTable.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

constexpr int kCountedSubModes = 4;

void setShown(const Ref<Panel>& panel, bool shown) {
  if (Panel* p = panel.get()) p->setShown(shown);
}

void setActive(const std::vector<Ref<SceneObject>>& list, std::size_t index, bool active) {
  if (index < list.size())
    if (SceneObject* o = list[index].get()) o->setActive(active);
}

}  // namespace

VM_DEFINE_COMPONENT(ChooseMode)

void ChooseMode::describe(Describe<ChooseMode>& d) {
  using Op = void (ChooseMode::*)();
  using IntOp = void (ChooseMode::*)(int);
  d.field("bg", &ChooseMode::bg)
      .field("posterImage", &ChooseMode::posterImage)
      .field("moreGamesImage", &ChooseMode::moreGamesImage)
      .field("moreGamesObj", &ChooseMode::moreGamesObj)
      .field("moreGamesURL", &ChooseMode::moreGamesURL)
      .field("ModeAlert", &ChooseMode::ModeAlert)
      .field("SubModeAlert", &ChooseMode::SubModeAlert)
      .field("LevelAlert", &ChooseMode::LevelAlert)
      .field("SettingAlert", &ChooseMode::SettingAlert)
      .field("NoInternetAlert", &ChooseMode::NoInternetAlert)
      .field("ExitAlert", &ChooseMode::ExitAlert)
      .field("ModesStar", &ChooseMode::ModesStar)
      .field("LevelScores", &ChooseMode::LevelScores)
      .field("LevelStars", &ChooseMode::LevelStars)
      .property("StarTex",
                [](const ChooseMode& m) {
                  std::vector<std::string> names;
                  for (const Texture& t : m.StarTex) names.push_back(t.name);
                  return names;
                })
      .field("ControllerImg", &ChooseMode::ControllerImg)
      .field("SoundOn_Off", &ChooseMode::SoundOn_Off)
      .field("MusicOn_Off", &ChooseMode::MusicOn_Off)
      .field("SubModeLocks", &ChooseMode::SubModeLocks)
      .field("LevelLocks", &ChooseMode::LevelLocks)
      .field("Mode", &ChooseMode::Mode)
      .field("SubMode", &ChooseMode::SubMode)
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

void ChooseMode::Awake() {
  state(engine()).instance = this;
  RewardedVideoClients::of(engine()).menu = this;
}

void ChooseMode::openMarketingPoster(const Texture& poster) {
  if (RawImage* image = posterImage.get()) image->texture = poster;
  if (Animation* open = bg.get()) open->Play("Open");
}

void ChooseMode::Start() {
  fillMoreGamesSlots();
  // A play scene left while paused must not leave the menu frozen.
  engine().time().setTimeScale(1);
  SetModeStars();
  SetLevelScore();
  SetLevelStars();
  CheckMode();
  SetSubModeLocks();
  ClearUnlock();

  PrefsStore& prefs = engine().prefs();
  applyControllerTint(prefs.getInt(keys::kController));
  if (prefs.getInt(keys::kFirstTimeSound) == 0) {
    Music();
    ChangeSound();
    prefs.setInt(keys::kFirstTimeSound, keys::kDoneMarker);
  } else {
    Music1();
    ChangeSound1();
  }
}

void ChooseMode::fillMoreGamesSlots() {
  const AnalyticsManager* front = AnalyticsManager::instance(engine());
  const GameURL* list = front ? front->gameURL.get() : nullptr;
  // Games without a full entry in both lists cannot fill a slot.
  const std::size_t games = list ? std::min(list->gameURL.size(), list->gameImageURL.size()) : 0;
  std::vector<std::size_t> candidates;
  for (std::size_t g = 0; g < games; ++g) candidates.push_back(g);
  moreGamesURL.clear();
  engine().log().log("menu: " + std::to_string(std::min(games, moreGamesImage.size())) + " of " +
                     std::to_string(moreGamesImage.size()) + " more-games slots filled from " + std::to_string(games) +
                     " listed games");
  for (std::size_t i = 0; i < moreGamesImage.size(); ++i) {
    if (candidates.empty()) {
      // Fewer games than slots: this slot stays hidden and its button opens nothing.
      setActive(moreGamesObj, i, false);
      continue;
    }
    const int p = engine().randomRange(0, static_cast<int>(candidates.size()));
    const std::size_t g = candidates[static_cast<std::size_t>(p)];
    const Ref<SceneObject> slot = i < moreGamesObj.size() ? moreGamesObj[i] : Ref<SceneObject>();
    startRoutine("moreGames", moreGames(moreGamesImage[i], list->gameImageURL[g], slot));
    moreGamesURL.push_back(list->gameURL[g]);
    candidates.erase(candidates.begin() + p);
  }
}

void ChooseMode::Update() {
  if (engine().input().backPressed()) setShown(ExitAlert, true);
}

// --- refreshes ------------------------------------------------------------------

void ChooseMode::SetModeStars() {
  PrefsStore& prefs = engine().prefs();
  for (int m = 1; m <= kModes; ++m) {
    int total = 0;
    int count = 0;
    for (int s = 1; s <= kCountedSubModes; ++s) {
      if (prefs.getInt(keys::unlockLevelKey(m, s)) < 1) continue;
      for (int l = 1; l <= kLevelsPerMode; ++l) total += prefs.getInt(keys::starKey(m, s, l));
      ++count;
    }
    if (static_cast<std::size_t>(m - 1) < ModesStar.size())
      if (Text* label = ModesStar[static_cast<std::size_t>(m - 1)].get())
        label->text = std::to_string(total) + "/" + std::to_string(count * 30);
  }
}

void ChooseMode::SetLevelScore() {
  PrefsStore& prefs = engine().prefs();
  for (std::size_t l = 1; l <= LevelScores.size(); ++l)
    if (Text* label = LevelScores[l - 1].get())
      label->text = std::to_string(prefs.getInt(keys::bestScoreKey(Mode, SubMode, static_cast<int>(l))));
}

void ChooseMode::SetLevelStars() {
  PrefsStore& prefs = engine().prefs();
  for (std::size_t l = 1; l <= LevelStars.size(); ++l) {
    const int stars = prefs.getInt(keys::starKey(Mode, SubMode, static_cast<int>(l)));
    RawImage* image = LevelStars[l - 1].get();
    // A stored count without a picture leaves the level's picture as it is.
    if (image && stars >= 0 && static_cast<std::size_t>(stars) < StarTex.size())
      image->texture = StarTex[static_cast<std::size_t>(stars)];
  }
}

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
  setShown(NoInternetAlert, false);
  setShown(ExitAlert, false);
}

void ChooseMode::SetSubModeLocks() {
  PrefsStore& prefs = engine().prefs();
  for (int s = 1; s <= kSubModes; ++s)
    setActive(SubModeLocks, static_cast<std::size_t>(s - 1), prefs.getInt(keys::subModeUnlockedKey(Mode, s)) != 1);
}

void ChooseMode::ClearUnlock() {
  for (std::size_t l = 0; l < LevelLocks.size(); ++l) setActive(LevelLocks, l, true);
  const int open = engine().prefs().getInt(keys::unlockLevelKey(Mode, SubMode));
  for (int l = 0; l < open; ++l) setActive(LevelLocks, static_cast<std::size_t>(l), false);
}

// --- navigation -------------------------------------------------------------------

void ChooseMode::ModeSelect(int ModeNo) {
  BTPlay();
  engine().prefs().setInt(keys::kMode, ModeNo);
  Mode = ModeNo;
  setShown(ModeAlert, false);
  setShown(SubModeAlert, true);
  SetSubModeLocks();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMode, std::to_string(Mode));
}

void ChooseMode::SubModeClick(int SubModeNo) {
  BTPlay();
  SubMode = SubModeNo;
  if (engine().prefs().getInt(keys::subModeUnlockedKey(Mode, SubModeNo)) != 1) return;
  SetLevelStars();
  SetLevelScore();
  setShown(SubModeAlert, false);
  setShown(LevelAlert, true);
  engine().prefs().setInt(keys::kSubMode, SubModeNo);
  ClearUnlock();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMode,
         std::to_string(Mode) + "SubMode" + std::to_string(SubMode));
}

void ChooseMode::SelectLevel(int LevelNo) {
  BTPlay();
  if (LevelNo > engine().prefs().getInt(keys::unlockLevelKey(Mode, SubMode))) return;
  engine().prefs().setInt(keys::kLevel, LevelNo);
  engine().loadScene("Loading");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapLevel,
         std::to_string(Mode) + "SubMode" + std::to_string(SubMode) + std::to_string(LevelNo));
}

void ChooseMode::BackSubMode() {
  BTPlay();
  SetModeStars();
  setShown(ModeAlert, true);
  setShown(SubModeAlert, false);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMode, "Back");
}

void ChooseMode::BackLevel() {
  BTPlay();
  SetSubModeLocks();
  setShown(SubModeAlert, true);
  setShown(LevelAlert, false);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapLevel, "Back");
}

void ChooseMode::ExitYesClick() {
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

void ChooseMode::BTPlay() {
  if (SceneObject* sound = engine().find("ForSound"))
    if (auto* bg = sound->getComponent<BGSound>()) bg->BT_Sound_Effect();
}

void ChooseMode::logTap(EventParamsString& descriptor, const std::string& value) {
  AnalyticsManager::LogFireBaseEvent(engine(), descriptor, value, true);
}

}  // namespace vm
