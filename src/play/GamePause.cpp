#include "play/GamePause.h"

#include "menu/BGSound.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "play/ListenerHandOver.h"
#include "play/PlayAreaPanels.h"
#include "play/PlayAreaReport.h"

namespace vm {

void GamePause::pause() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  show(panels_.PauseAlert);
  owner_.invoke("TimeZero", kFreezeDelay);
  AudioMixer::of(e).setVolume(0);
  PlayAreaReport(e).tap("Pause");
}

void GamePause::freeze() { owner_.engine().time().setTimeScale(0); }

void GamePause::resume() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  // A resume within the freeze delay would otherwise freeze the game with the panel hidden.
  dropPendingFreeze();
  hide(panels_.PauseAlert);
  thaw();
  PlayAreaReport(e).tap("Resume");
}

void GamePause::answerBackKey(bool driving) {
  if (const Panel* pausePanel = panels_.PauseAlert.get(); pausePanel && pausePanel->shown())
    resume();
  else if (driving)
    pause();
}

void GamePause::thaw() {
  Engine& e = owner_.engine();
  e.time().setTimeScale(1);
  AudioMixer::of(e).setVolume(1);
}

void GamePause::dropPendingFreeze() { owner_.cancelInvoke("TimeZero"); }

void GamePause::leaveFor(const std::string& scene) {
  // A freeze still pending from a pause must not stop the next scene.
  dropPendingFreeze();
  hearThroughLastingSound(owner_.engine());
  owner_.engine().loadScene(scene);
}

}  // namespace vm
