/*
 * Moves the audio listener between the lasting sound object and the chase camera. Each direction
 * removes the old listener before adding the new one, and adds one only where none is found, so a
 * repeated call does not stack listeners.
 */
#include "play/ListenerHandOver.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "vehicles/ChaseCamera.h"

namespace vm {

namespace {

constexpr char kLastingSound[] = "ForSound";

}  // namespace

// Nothing is removed until both objects are found; otherwise a scene without a chase camera would
// lose its listener.
void hearThroughChaseCamera(Engine& engine) {
  SceneObject* sound = engine.find(kLastingSound);
  ChaseCamera* chase = engine.findObjectOfType<ChaseCamera>();
  if (!sound || !chase) return;
  if (auto* listener = sound->getComponent<AudioListener>()) engine.destroy(*listener);
  if (!chase->object().getComponent<AudioListener>()) chase->object().addComponent<AudioListener>();
}

// Here the chase camera is optional: the sound object gets its listener even without one.
void hearThroughLastingSound(Engine& engine) {
  SceneObject* sound = engine.find(kLastingSound);
  if (!sound) return;
  if (ChaseCamera* chase = engine.findObjectOfType<ChaseCamera>())
    if (auto* listener = chase->object().getComponent<AudioListener>()) engine.destroy(*listener);
  if (!sound->getComponent<AudioListener>()) sound->addComponent<AudioListener>();
}

}  // namespace vm
