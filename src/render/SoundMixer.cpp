/*
 * Keeps a list of voices in step with the scene and renders it into samples on demand. `follow`
 * copies the volume and pause, matches `voices_` to the playing sources, then adds short effects
 * from the car's change of speed and the checkpoint number. `mix` sums the voices with the engine
 * note, moves their clocks on and drops effects that have ended. Both methods change `voices_`, so
 * they must not overlap.
 */
#include "render/SoundMixer.h"

#include <algorithm>

#include "menu/BGSound.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// A change of speed in one frame beyond this is a knock worth a thump, metres per second.
constexpr float kKnock = 3.5f;

// The menu's own two sources are recognised by address first; clip names decide only for the rest.
// The loop test comes before the click test, so a looping source counts as music even with "Click"
// in its clip name.
SoundKind kindOf(Engine& engine, const AudioSource& source) {
  if (BGSound* sound = BGSound::Instance(engine)) {
    if (sound->BG_Sound.get() == &source) return SoundKind::Music;
    if (sound->BT_Sound.get() == &source) return SoundKind::Click;
  }
  const std::string& clip = source.clip;
  if (source.loop || clip.find("BG") != std::string::npos || clip.find("Music") != std::string::npos)
    return SoundKind::Music;
  if (clip.find("Click") != std::string::npos || clip.find("BT") != std::string::npos) return SoundKind::Click;
  return SoundKind::Blip;
}

}  // namespace

void SoundMixer::mix(float* out, int count) {
  // Cleared before the pause test, so a paused mixer gives silence rather than leftover buffer
  // contents. The voices' clocks stand still meanwhile and carry on from the same point.
  std::fill(out, out + count, 0.0f);
  if (paused_) return;
  const double step = 1.0 / kSampleRate;
  for (int i = 0; i < count; ++i) {
    float sample = engineOn_ ? engineNote_.next(engineRpm_, kSampleRate) : 0.0f;
    for (Voice& v : voices_) {
      sample += soundSample(v.kind, v.seconds) * v.volume;
      v.seconds += step;
    }
    out[i] = std::clamp(sample * volume_, -1.0f, 1.0f);
  }
  // Effects that have played out are dropped; a source's voice lasts while its source plays.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 return !v.source && v.kind != SoundKind::Music && v.seconds > soundLength(v.kind);
                               }),
                voices_.end());
}

void SoundMixer::followSources(Engine& engine) {
  std::vector<const void*> playing;
  for (AudioSource* source : engine.findObjectsOfType<AudioSource>()) {
    // The "Engine" clip gets no voice here, because `followCar` drives the synthesised engine note
    // instead.
    if (!source->enabled() || !source->isPlaying() || source->clip == "Engine") continue;
    playing.push_back(source);
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
    if (it == voices_.end()) {
      voices_.push_back({kindOf(engine, *source), source->time(), source->volume, source, source->time()});
      continue;
    }
    // Otherwise the voice keeps its own per-sample clock: copying the source's time every frame
    // would make the waveform jump.
    if (source->time() < it->sourceTime) it->seconds = source->time();  // played again from the start
    it->sourceTime = source->time();
    it->volume = source->volume;
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) {
                                 return v.source &&
                                        std::find(playing.begin(), playing.end(), v.source) == playing.end();
                               }),
                voices_.end());
}

void SoundMixer::followCar(Engine& engine) {
  const bool effects = engine.prefs().getInt(prefs_keys::kSoundImage1) == 1;
  const SceneObject* car = engine.findWithTag(tags::kPlayer);
  const VehicleController* controller = car ? car->getComponent<VehicleController>() : nullptr;
  engineOn_ = effects && controller && controller->engineRunning();
  engineRpm_ = controller ? controller->engineRpm() : 0;

  const RigidBody* body = car ? car->getComponent<RigidBody>() : nullptr;
  const float speed = body ? body->velocity().length() : 0;
  // A fall from 8 to 3 m/s in one frame is a change of 5, so it thumps at volume 0.5; a change of
  // 10 or more gives full volume.
  if (effects && body && std::abs(speed - lastSpeed_) > kKnock && engine.time().timeScale() > 0)
    voices_.push_back({SoundKind::Thump, 0, std::min(1.0f, std::abs(speed - lastSpeed_) / 10), nullptr, 0});
  // Stored even while effects are off, so turning them on does not compare against an old speed.
  lastSpeed_ = speed;

  const PlayArea* area = engine.findObjectOfType<PlayArea>();
  const int checkpoint = area ? area->nextCheckpoint() : 0;
  // Only a rise chimes: 2 to 3 does, while a drop back to 0 is silent and becomes the new
  // baseline.
  if (effects && checkpoint > lastCheckpoint_) voices_.push_back({SoundKind::Chime, 0, 1, nullptr, 0});
  lastCheckpoint_ = checkpoint;
}

void SoundMixer::follow(Engine& engine) {
  const AudioMixer& mixer = AudioMixer::of(engine);
  volume_ = mixer.volume();
  paused_ = mixer.paused();
  followSources(engine);
  followCar(engine);
}

}  // namespace vm
