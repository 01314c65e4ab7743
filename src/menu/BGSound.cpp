/*
 * Keeps one sound component per engine alive across scene loads and plays music and clicks through
 * it. Awake settles which component holds the shared instance; static callers reach one either
 * through that instance or by looking up the scene object by name. A source that is not set is
 * passed over silently.
 */
#include "menu/BGSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "state/PrefsKeys.h"

namespace vm {

VM_DEFINE_COMPONENT(BGSound)

void BGSound::describe(Describe<BGSound>& d) {
  d.field("BG_Sound", &BGSound::BG_Sound)
      .field("BT_Sound", &BGSound::BT_Sound)
      .op("Play_BG_Sound", &BGSound::Play_BG_Sound)
      .op("Stop_BG_Sound", &BGSound::Stop_BG_Sound)
      .op("BT_Sound_Effect", &BGSound::BT_Sound_Effect)
      .classField("instance", [](Engine& e) -> Ref<BGSound>& { return e.classState<BGSoundState>().instance; });
}

BGSound* BGSound::Instance(Engine& engine) { return engine.classState<BGSoundState>().instance.get(); }

void BGSound::Awake() {
  Ref<BGSound>& instance = engine().classState<BGSoundState>().instance;
  if (instance && instance.get() != this) {
    // A later copy, such as one from a scene loaded again, removes its whole object and leaves the
    // registered instance untouched.
    engine().destroy(object());
    return;
  }
  instance = this;
  engine().keepAcrossLoads(object());
}

BGSound* BGSound::onSoundObject(Engine& engine) {
  SceneObject* holder = engine.find("ForSound");
  return holder ? holder->getComponent<BGSound>() : nullptr;
}

void BGSound::playClick(Engine& engine) {
  if (BGSound* sound = onSoundObject(engine)) sound->BT_Sound_Effect();
}

void BGSound::Play_BG_Sound() {
  if (AudioSource* music = BG_Sound.get()) music->play();
}

void BGSound::Stop_BG_Sound() {
  if (AudioSource* music = BG_Sound.get()) music->stop();
}

void BGSound::BT_Sound_Effect() {
  // The setting is read at each click, so a change takes effect at once; any value but 1 mutes it.
  if (engine().prefs().getInt(prefs_keys::kSoundImage1) != 1) return;
  if (AudioSource* click = BT_Sound.get()) click->play();
}

}  // namespace vm
