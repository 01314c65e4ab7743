// The menu's settings panel, controller choice, music and sound switches,
// marketing poster buttons, cross-promotion slots and store links.
#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "menu/ChooseMode.h"
#include "online/GoogleMobileAdsDemoScript.h"
#include "online/SheetLink.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

const Color kChosen = Color::rgba8(104, 255, 0, 255);
const Color kNotChosen = Color::rgba8(255, 255, 255, 255);
constexpr const char* kControllerNames[] = {"Arrow", "Steer", "Tilt"};

/// Shows entry 0 of an on/off pair while `on`, else entry 1.
void showPair(const std::vector<Ref<SceneObject>>& pair, bool on) {
  if (pair.size() > 0)
    if (SceneObject* o = pair[0].get()) o->setActive(on);
  if (pair.size() > 1)
    if (SceneObject* o = pair[1].get()) o->setActive(!on);
}

Animation* settingsAnimation(const Ref<Panel>& panel) {
  Panel* p = panel.get();
  return p ? p->object().getComponentInChildren<Animation>(Visit::All) : nullptr;
}

}  // namespace

void ChooseMode::SettingClick() {
  BTPlay();
  if (Animation* clip = settingsAnimation(SettingAlert)) clip->Play("Setting");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "Setting");
}

void ChooseMode::SettingcloseClick() {
  BTPlay();
  if (Animation* clip = settingsAnimation(SettingAlert)) clip->Play("SettingClose");
}

void ChooseMode::applyControllerTint(int chosen) {
  for (const Ref<RawImage>& image : ControllerImg)
    if (RawImage* i = image.get()) i->color = kNotChosen;
  if (chosen >= 0 && static_cast<std::size_t>(chosen) < ControllerImg.size())
    if (RawImage* i = ControllerImg[static_cast<std::size_t>(chosen)].get()) i->color = kChosen;
}

void ChooseMode::ChangeController(int no) {
  BTPlay();
  applyControllerTint(no);
  engine().prefs().setInt(keys::kController, no);
  if (no >= 0 && no <= 2)
    logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapController, kControllerNames[no]);
}

// --- music and sound switches ---------------------------------------------------

void ChooseMode::Music() {
  SceneObject* holder = engine().find("ForSound");
  BGSound* sound = holder ? holder->getComponent<BGSound>() : nullptr;
  if (!sound) return;
  PrefsStore& prefs = engine().prefs();
  const bool wasOn = prefs.getInt(keys::kSoundImage) != 0;
  wasOn ? sound->Stop_BG_Sound() : sound->Play_BG_Sound();
  showPair(MusicOn_Off, !wasOn);
  prefs.setInt(keys::kSoundImage, wasOn ? 0 : 1);
}

void ChooseMode::Music1() {
  SceneObject* holder = engine().find("ForSound");
  BGSound* sound = holder ? holder->getComponent<BGSound>() : nullptr;
  if (!sound) return;
  const bool on = engine().prefs().getInt(keys::kSoundImage) != 0;
  on ? sound->Play_BG_Sound() : sound->Stop_BG_Sound();
  showPair(MusicOn_Off, on);
}

void ChooseMode::ChangeSound() {
  PrefsStore& prefs = engine().prefs();
  const bool wasOn = prefs.getInt(keys::kSoundImage1) != 0;
  showPair(SoundOn_Off, !wasOn);
  prefs.setInt(keys::kSoundImage1, wasOn ? 0 : 1);
}

void ChooseMode::ChangeSound1() { showPair(SoundOn_Off, engine().prefs().getInt(keys::kSoundImage1) != 0); }

// --- poster, slots and store links ------------------------------------------------

void ChooseMode::PosterClick() {
  BTPlay();
  const GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine());
  if (hub) openSheetLink(engine(), hub->applinkURL);
  if (Animation* poster = bg.get()) poster->Play("Close");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMarketing, hub ? hub->marketingAppName : "");
}

void ChooseMode::ClosePoster() {
  BTPlay();
  if (Animation* poster = bg.get()) poster->Play("Close");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMarketing, "Close");
}

void ChooseMode::MoreGamesURLClick(int URLNo) {
  // A slot left empty (fewer games than slots) has no link and opens nothing.
  if (URLNo < 0 || static_cast<std::size_t>(URLNo) >= moreGamesURL.size()) return;
  const std::string& link = moreGamesURL[static_cast<std::size_t>(URLNo)];
  openSheetLink(engine(), link);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMarketing, link);
}

void ChooseMode::MoreGame() {
  BTPlay();
  if (GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine())) hub->MoreGames();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "MoreGame");
}

void ChooseMode::RateUs() {
  BTPlay();
  if (GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine())) hub->RateUs();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "RateUs");
}

Routine ChooseMode::moreGames(Ref<RawImage> rawImage, std::string URL, Ref<SceneObject> game) {
  if (SceneObject* slot = game.get()) slot->setActive(false);
  // The request lives in this frame of the routine: it is released when the routine ends or is stopped.
  const std::shared_ptr<WebRequest> request = engine().services().web->getPicture(URL);
  co_await WaitForRequest{request};
  if (request->error().empty() && request->picture()) {
    if (RawImage* image = rawImage.get()) image->texture = *request->picture();
    if (SceneObject* slot = game.get()) slot->setActive(true);
  } else {
    engine().log().warning("error:" + request->error());
  }
}

}  // namespace vm
