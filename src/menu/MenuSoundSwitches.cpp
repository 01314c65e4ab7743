/*
 * Keeps the music and click switches in the prefs and mirrors each in a pair of images. The toggle
 * methods flip and store a value, while the other two only read it. The music methods also drive
 * the player and do nothing without one; the click methods need just the prefs and the images.
 */
#include "menu/MenuSoundSwitches.h"

#include "menu/BGSound.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

/// Shows entry 0 of an on/off pair while `on`, else entry 1.
void showPair(const std::vector<Ref<SceneObject>>& pair, bool on) {
  // Each entry is checked by itself, so a pair with one image still shows that one correctly.
  if (pair.size() > 0)
    if (SceneObject* o = pair[0].get()) o->setActive(on);
  if (pair.size() > 1)
    if (SceneObject* o = pair[1].get()) o->setActive(!on);
}

}  // namespace

void MenuSoundSwitches::toggleMusic(Engine& engine) {
  BGSound* sound = BGSound::onSoundObject(engine);
  // Leaving before the prefs are touched keeps the stored state and the images in step.
  if (!sound) return;
  PrefsStore& prefs = engine.prefs();
  // Any nonzero value counts as on, but only 0 or 1 is written back: a stored 1 becomes 0, and 0
  // becomes 1.
  const bool wasOn = prefs.getInt(keys::kSoundImage) != 0;
  wasOn ? sound->Stop_BG_Sound() : sound->Play_BG_Sound();
  showPair(MusicOn_Off, !wasOn);
  prefs.setInt(keys::kSoundImage, wasOn ? 0 : 1);
}

void MenuSoundSwitches::applyMusic(Engine& engine) {
  BGSound* sound = BGSound::onSoundObject(engine);
  if (!sound) return;
  const bool on = engine.prefs().getInt(keys::kSoundImage) != 0;
  on ? sound->Play_BG_Sound() : sound->Stop_BG_Sound();
  showPair(MusicOn_Off, on);
}

void MenuSoundSwitches::toggleSound(Engine& engine) {
  PrefsStore& prefs = engine.prefs();
  const bool wasOn = prefs.getInt(keys::kSoundImage1) != 0;
  showPair(SoundOn_Off, !wasOn);
  prefs.setInt(keys::kSoundImage1, wasOn ? 0 : 1);
}

void MenuSoundSwitches::showSound(Engine& engine) {
  showPair(SoundOn_Off, engine.prefs().getInt(keys::kSoundImage1) != 0);
}

}  // namespace vm
