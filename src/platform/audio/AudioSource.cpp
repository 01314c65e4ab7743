/*
 * Models playback as a clock: play starts it at 0, Update advances it by real time, and stop,
 * which disabling also calls, resets it.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"

namespace vm {

VM_DEFINE_COMPONENT(AudioSource)

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("clipLength", &AudioSource::clipLength)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop);
}

void AudioSource::play() {
  // Like the engines it follows, a source on an inactive object does not start.
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::Update() {
  // Returning before the clock advances is what holds the position during a mixer pause.
  if (!playing_ || AudioMixer::of(engine()).paused()) return;
  time_ += engine().time().unscaledDeltaTime();
  if (time_ < clipLength) return;
  if (!loop) {
    stop();
    return;
  }
  // Keeping the overshoot stops a loop from drifting: with a length of 2, a time of 2.5 goes on at
  // 0.5. A length of 0 is handled apart because fmod by 0 gives NaN.
  time_ = clipLength > 0 ? std::fmod(time_, static_cast<double>(clipLength)) : 0.0;
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::reportState(nlohmann::json& out) const {
  out["playing"] = playing_;
  out["sound"] = clip;
  out["volume"] = volume;
}

}  // namespace vm
