/*
 * Runs the loading screen and writes the chosen level's parameters to the prefs. Start() launches
 * enter(), which stores the parameters, starts the label animation, waits and then asks for the
 * next scene. chooseLevel() reaches the same storeLevelParameters() without the screen.
 */
#include "state/Loading.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"

namespace vm {

VM_DEFINE_COMPONENT(Loading)

void Loading::describe(Describe<Loading>& d) {
  // enter() starts the animation by its name alone, so the routine's name registered here must
  // match that string.
  d.field("timeToLoadScene", &Loading::timeToLoadScene)
      .field("loadingText", &Loading::loadingText)
      .field("sceneName", &Loading::sceneName)
      .op("LoadData", &Loading::LoadData)
      .routine("LoadingTextAnim", &Loading::LoadingTextAnim);
}

void Loading::Start() { startRoutine("Enter", enter()); }

Routine Loading::enter() {
  LoadData();
  engine().time().setTimeScale(1);  // a paused game may have left it at 0
  startRoutine("LoadingTextAnim");
  co_await WaitForSeconds{timeToLoadScene};
  engine().loadSceneAsync(sceneName);
}

void Loading::LoadData() { storeLevelParameters(engine().prefs()); }

void chooseLevel(PrefsStore& prefs, int mode, int subMode, int level) {
  prefs.setInt(prefs_keys::kMode, mode);
  prefs.setInt(prefs_keys::kSubMode, subMode);
  prefs.setInt(prefs_keys::kLevel, level);
  // Comes last because it reads the mode and level back from the prefs.
  storeLevelParameters(prefs);
}

void storeLevelParameters(PrefsStore& prefs) {
  const int mode = prefs.getInt(prefs_keys::kMode);
  if (mode < 1 || mode > 3) return;
  const auto row = levelParameters(mode, prefs.getInt(prefs_keys::kLevel));
  // Both early returns come before the first write, so an invalid choice leaves the three earlier
  // values untouched.
  if (!row) return;
  prefs.setInt(prefs_keys::kMyCar, row->car);
  prefs.setFloat(prefs_keys::kTargetTime, row->targetTime);
  prefs.setInt(prefs_keys::kTurnAround, row->turnAround);
}

Routine Loading::LoadingTextAnim() {
  Text* label = loadingText.get();
  if (label) label->text = "LOADING";
  for (int counter = 0;;) {
    // The Ref is resolved again after each wait, as the label may have gone in the meantime.
    if ((label = loadingText.get())) label->text += ".";
    co_await WaitForSeconds{0.5};
    // Leaves after the third wait: three dots, 1.5 seconds a cycle.
    if (++counter > 2) break;
  }
  if ((label = loadingText.get())) label->text.clear();
  // The new cycle writes "LOADING" again in this same frame, so the label is never seen empty.
  startRoutine("LoadingTextAnim");
}

}  // namespace vm
