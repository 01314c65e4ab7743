/*
 * Finds the run's mixer and limits its volume.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace vm {

AudioMixer& AudioMixer::of(Engine& engine) { return engine.classState<AudioMixer>(); }

// A NaN fails the comparison and becomes 0; 1.5 becomes 1.
void AudioMixer::setVolume(float volume) { volume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f; }

}  // namespace vm
