// The menu's settings panel, controller choice, music and sound switches,
// marketing poster buttons, cross-promotion slots and store links.
#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "menu/ChooseMode.h"
#include "menu/ControllerChoice.h"
#include "online/GoogleMobileAdsDemoScript.h"
#include "online/SheetLink.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

// Looks the animation up on each tap instead of keeping a reference. Returns nullptr both for an
// empty panel reference and for a panel with no Animation on it or below it.
Animation* settingsAnimation(const Ref<Panel>& panel) {
  Panel* p = panel.get();
  return p ? p->object().getComponentInChildren<Animation>(Visit::All) : nullptr;
}

}  // namespace

// The settings panel is not switched with setShown like the others: the clips "Setting" and
// "SettingClose" bring it in and out.
void ChooseMode::SettingClick() {
  BTPlay();
  if (Animation* clip = settingsAnimation(SettingAlert)) clip->Play("Setting");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "Setting");
}

void ChooseMode::SettingcloseClick() {
  BTPlay();
  if (Animation* clip = settingsAnimation(SettingAlert)) clip->Play("SettingClose");
}

// Start passes the stored choice and ChangeController the new one, so both mark the pictures by
// the same rule.
void ChooseMode::applyControllerTint(int chosen) { ControllerChoice::mark(ControllerImg, chosen); }

void ChooseMode::ChangeController(int no) {
  BTPlay();
  applyControllerTint(no);
  engine().prefs().setInt(keys::kController, no);
  // Only 0 to 2 have a name to log: 1 logs "Steer", while 3 logs nothing.
  if (const auto name = ControllerChoice::nameOf(no))
    logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapController, *name);
}

// --- music and sound switches ---------------------------------------------------

void ChooseMode::Music() { toggleMusic(engine()); }

// The stored state is applied again at each menu start, so the player and the images agree with
// the prefs.
void ChooseMode::Music1() { applyMusic(engine()); }

void ChooseMode::ChangeSound() { toggleSound(engine()); }

// Unlike the music, a click has nothing running to start or stop, so setting the images is enough.
void ChooseMode::ChangeSound1() { showSound(engine()); }

// --- poster, slots and store links ------------------------------------------------

void ChooseMode::PosterClick() {
  BTPlay();
  // Without a hub no link is opened, but the poster still closes and the tap is logged with an
  // empty app name.
  const GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine());
  if (hub) openSheetLink(engine(), hub->applinkURL);
  if (Animation* poster = bg.get()) poster->Play("Close");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMarketing, hub ? hub->marketingAppName : "");
}

void ChooseMode::ClosePoster() {
  BTPlay();
  // Plays the same clip as PosterClick, without opening the link; the logged value "Close" tells
  // the two apart.
  if (Animation* poster = bg.get()) poster->Play("Close");
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMarketing, "Close");
}

void ChooseMode::MoreGamesURLClick(int URLNo) {
  // A slot left empty (fewer games than slots) has no link and opens nothing.
  if (URLNo < 0 || static_cast<std::size_t>(URLNo) >= moreGamesURL.size()) return;
  // Links are stored in slot order for filled slots only, so the button number is the index. With
  // 5 slots and 3 games the list holds 3 links, and buttons 3 and 4 have already returned above.
  const std::string& link = moreGamesURL[static_cast<std::size_t>(URLNo)];
  openSheetLink(engine(), link);
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapMarketing, link);
}

void ChooseMode::MoreGame() {
  BTPlay();
  // The tap is logged whether or not there is a hub to carry it out.
  if (GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine())) hub->MoreGames();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "MoreGame");
}

void ChooseMode::RateUs() {
  BTPlay();
  if (GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine())) hub->RateUs();
  logTap(AnalyticEventParamNames::get(engine()).ScreenButtonTapSplash, "RateUs");
}

}  // namespace vm
