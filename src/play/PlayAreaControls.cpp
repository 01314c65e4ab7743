// The play area's pause, menu, gear, steering-control, rate and store buttons,
// and the cross-promotion poster.
#include "menu/ChooseModeState.h"
#include "menu/ControllerChoice.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "play/PlayArea.h"
#include "play/PlayAreaReport.h"
#include "play/Progression.h"
#include "play/RewardHub.h"
#include "state/PrefsKeys.h"

namespace vm {

void PlayArea::logTap(const std::string& value) { PlayAreaReport(engine()).tap(value); }

// Only time and sound are restored; unlike the resume button, this does not hide the pause panel.
void PlayArea::unfreeze() { pause_.thaw(); }

void PlayArea::leaveScene(const std::string& scene) { pause_.leaveFor(scene); }

void PlayArea::OnDisable() { pause_.dropPendingFreeze(); }

void PlayArea::PauseClick() { pause_.pause(); }

void PlayArea::TimeZero() { pause_.freeze(); }

void PlayArea::ResumeClick() { pause_.resume(); }

// The saved progression is left as it is, whereas a retry from the result panels first steps it
// back.
void PlayArea::RestartClick() {
  BTPlay();
  unfreeze();
  leaveScene("Loading");
  logTap("Restart");
}

// The selection is written to class state before the scene is left, so the menu scene finds it
// when it loads. Home passes 1, the sub-mode choice 2 and the level choice 3. Time and sound are
// restored first, since these buttons can be pressed from a pause.
void PlayArea::backToMenu(int modeSelectNo, const char* logged) {
  BTPlay();
  engine().classState<ChooseModeState>().ModeSelectNo = modeSelectNo;
  unfreeze();
  leaveScene("ChooseMode");
  logTap(logged);
}

void PlayArea::HomeClick() { backToMenu(1, "Home"); }
void PlayArea::ChooseSubModeClick() { backToMenu(2, "ChooseSubMode"); }
void PlayArea::ChooseLevelClick() { backToMenu(3, "ChooseLevel"); }

void PlayArea::GearClick() {
  BTPlay();
  switchGear(GearButton);
}

// The mark is set again from the saved setting at each opening, so the panel shows the current
// choice.
void PlayArea::ControllClick() {
  BTPlay();
  ControllerChoice::mark(ControllerImg, engine().prefs().getInt(prefs_keys::kController));
  show(ControllerAlert);
  logTap("Controll");
}

void PlayArea::ControllCloseClick() {
  BTPlay();
  hide(ControllerAlert);
  logTap("ControllClose");
}

// The click sounds even for a number without a name, but the marks, the setting and the log then
// stay untouched.
void PlayArea::ChangeController(int no) {
  BTPlay();
  const auto name = ControllerChoice::nameOf(no);
  if (!name) return;
  ControllerChoice::mark(ControllerImg, no);
  engine().prefs().setInt(prefs_keys::kController, no);
  logTap("Controller" + *name);
}

// The rating counts as given once the hub has been called; no result is looked at. RateLaterClick
// only hides the panel and marks nothing.
void PlayArea::RateUs() {
  BTPlay();
  RewardHub(engine()).rateUs();
  logTap("RateUs");
  Progression(engine().prefs()).markRated();
  hide(RateUsAlert);
}

void PlayArea::RateLaterClick() {
  BTPlay();
  hide(RateUsAlert);
}

void PlayArea::MoreGame() {
  BTPlay();
  RewardHub(engine()).moreGames();
  logTap("MoreGame");
}

void PlayArea::MoreGameURLClick() { openLink(engine()); }

}  // namespace vm
