/*
 * Plays named clips on a scene object by writing key values to it and to its descendants. Play and
 * Update both go through sample, which finds the object of each track and passes it to apply; the
 * property then decides whether the value steps or blends. Both ways of reading a track scan from
 * the front, so they rely on keys in time order. The current clip is remembered by name and looked
 * up on each use, so no pointer into the clip list outlives a call.
 */
#include "platform/ui/Animation.h"

#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"

namespace vm {

namespace {

/// The value of a track that steps: the last key at or before `time`, or none before the first.
const AnimationKey* stepKey(const std::vector<AnimationKey>& keys, float time) {
  const AnimationKey* last = nullptr;
  for (const auto& key : keys) {
    // Stopping at the first later key is right only for sorted keys: with keys at 0, 1 and 2, time
    // 1.5 yields the one at 1.
    if (key.time > time) break;
    last = &key;
  }
  return last;
}

/// The value of a track that blends: linear between the keys around `time`, held beyond the ends.
Vec3 blendedValue(const std::vector<AnimationKey>& keys, float time) {
  // Needs at least one key, since front() and back() of an empty vector are undefined; sample
  // skips empty tracks before coming here.
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      // Keys at 1 and 3 sampled at 1.5 give t = 0.25. Where two keys share a time, the first holds
      // at that time and the second takes over just after, which makes a jump.
      const float t = span > 0 ? (time - a.time) / span : 1.0f;
      return a.value + (b.value - a.value) * t;
    }
  }
  return keys.back().value;
}

}  // namespace

VM_DEFINE_COMPONENT(Animation)

void Animation::describe(Describe<Animation>& d) {
  d.property("isPlaying", [](const Animation& a) { return a.isPlaying(); })
      .property("clip", [](const Animation& a) { return a.clipName(); })
      .op("Play", &Animation::Play)
      .op("Stop", &Animation::Stop);
}

void Animation::addClip(AnimationClip clip) {
  for (auto& existing : clips_)
    if (existing.name == clip.name) {
      existing = std::move(clip);
      return;
    }
  clips_.push_back(std::move(clip));
}

bool Animation::hasClip(const std::string& name) const { return find(name) != nullptr; }

const AnimationClip* Animation::find(const std::string& name) const {
  for (const auto& clip : clips_)
    if (clip.name == name) return &clip;
  return nullptr;
}

void Animation::Play(const std::string& name) {
  const AnimationClip* clip = find(name);
  if (!clip) {
    engine().log().warning("animation clip '" + name + "' of '" + object().name() + "' cannot be played: no such clip");
    return;
  }
  current_ = name;
  time_ = 0;
  playing_ = true;
  // Sampling before the length test lets a clip of length zero still apply its first frame; unless
  // it loops, it then ends at once.
  sample(*clip, 0);
  if (clip->length <= 0 && !clip->loop) playing_ = false;
}

void Animation::Stop() { playing_ = false; }

void Animation::Update() {
  if (!playing_) return;
  const AnimationClip* clip = find(current_);
  if (!clip) {
    playing_ = false;
    return;
  }
  time_ += engine().time().deltaTime();
  if (time_ >= clip->length) {
    if (!clip->loop) {
      // A frame rarely lands on the end, so the final pose is sampled at exactly the clip's
      // length.
      sample(*clip, clip->length);
      playing_ = false;
      return;
    }
    // The overshoot carries into the next round, so a 2 second loop at 2.3 goes on from 0.3. A
    // length of zero is kept away from fmod, which would return NaN.
    time_ = clip->length > 0 ? std::fmod(time_, static_cast<double>(clip->length)) : 0.0;
  }
  sample(*clip, static_cast<float>(time_));
}

void Animation::sample(const AnimationClip& clip, float time) {
  for (const auto& track : clip.tracks) {
    if (track.keys.empty()) continue;
    // Looked up on every sample; a name with no descendant skips just this track.
    SceneObject* target = track.target.empty() ? &object() : object().findDescendant(track.target);
    if (target) apply(*target, track.property, track.keys, time);
  }
}

void Animation::apply(SceneObject& target, AnimatedProperty property, const std::vector<AnimationKey>& keys,
                      float time) {
  switch (property) {
    case AnimatedProperty::Active:
      // Before the first key there is nothing to apply, so the flag keeps whatever state it had.
      if (const AnimationKey* key = stepKey(keys, time)) target.setActive(key->value.x > 0.5f);
      break;
    case AnimatedProperty::Shown:
      if (const AnimationKey* key = stepKey(keys, time))
        if (Panel* panel = target.getComponent<Panel>()) panel->setShown(key->value.x > 0.5f);
      break;
    case AnimatedProperty::LocalPosition:
      target.transform().setLocalPosition(blendedValue(keys, time));
      break;
    case AnimatedProperty::AnchoredPosition:
      if (RectTransform* rect = target.getComponent<RectTransform>()) {
        const Vec3 v = blendedValue(keys, time);
        rect->anchoredPosition = {v.x, v.y};
      }
      break;
    case AnimatedProperty::LocalScale:
      target.transform().setLocalScale(blendedValue(keys, time));
      break;
  }
}

void Animation::reportState(nlohmann::json& out) const {
  out["clip"] = current_;
  out["animating"] = playing_;
}

}  // namespace vm
