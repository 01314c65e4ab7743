/*
 * Builds the scene objects for sound, analytics and rewarded video and wires their components
 * together before returning. buildMissingLastingObjects asks the engine, not the scene, whether an
 * instance of each already exists and builds just those that are lacking, so a scene can call it
 * whatever ran before.
 */
#include "scenes/LastingObjects.h"

#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "online/GameURL.h"
#include "online/GoogleMobileAdsDemoScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace vm {

namespace {

AudioSource& addSource(Scene& scene, SceneObject& parent, const char* name, const char* clip, float length, bool loop) {
  AudioSource& source = scene.createObject(name, &parent).addComponent<AudioSource>();
  source.clip = clip;
  source.clipLength = length;
  source.loop = loop;
  return source;
}

}  // namespace

SceneObject& buildForSound(Scene& scene) {
  SceneObject& forSound = scene.createObject("ForSound");
  BGSound& sound = forSound.addComponent<BGSound>();
  // Each audio source sits on its own child of ForSound and BGSound is handed their addresses, so
  // the children must live as long as it uses them. Only the music loops; the click plays out
  // once.
  sound.BG_Sound = &addSource(scene, forSound, "BG_Sound", "BG_Music", 120, true);
  sound.BT_Sound = &addSource(scene, forSound, "BT_Sound", "Button_Click", 0.25f, false);
  forSound.addComponent<AudioListener>();
  return forSound;
}

SceneObject& buildAnalyticsManager(Scene& scene) {
  SceneObject& front = scene.createObject("AnalyticsManager");
  AnalyticsManager& manager = front.addComponent<AnalyticsManager>();
  manager.gameURL = GameURL::withBuildContent(scene.engine(), scene.engine().assetsDir() / "online");
  return front;
}

void buildMissingLastingObjects(Scene& scene) {
  Engine& engine = scene.engine();
  if (!AnalyticsManager::instance(engine)) buildAnalyticsManager(scene);
  if (!BGSound::Instance(engine)) buildForSound(scene);
  if (!GoogleMobileAdsDemoScript::Instance(engine))
    scene.createObject("GogleAds").addComponent<GoogleMobileAdsDemoScript>();
}

}  // namespace vm
