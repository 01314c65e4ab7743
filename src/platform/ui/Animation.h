#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace vm {

class SceneObject;

/// What an animation track changes on its object.
enum class AnimatedProperty {
  /// The object's active flag: a key value x above 0.5 activates it. Steps, never blends.
  Active,
  /// The object's panel: x above 0.5 shows it. Steps, never blends.
  Shown,
  /// The object's local position, blended between keys.
  LocalPosition,
  /// The (x, y) anchored position of the object's rectangle, blended between keys.
  AnchoredPosition,
  /// The object's local scale, blended between keys.
  LocalScale,
};

/// One key of a track: at `time` seconds into the clip the property is `value`.
struct AnimationKey {
  float time = 0;
  Vec3 value;
};

/// One property of one object over the clip; keys in time order.
struct AnimationTrack {
  /// Name of the descendant it animates; empty for the animated object itself.
  std::string target;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<AnimationKey> keys;
};

/// A clip: named data played by an `Animation` (a panel sliding in, a poster opening).
struct AnimationClip {
  std::string name;
  /// Seconds; a clip that is not looping stops when it has played this long.
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

/// Plays the clips registered on it by name, in scaled game time (a paused
/// game holds its animations). Playing a clip applies its first frame at once.
class Animation : public Component {
  VM_COMPONENT(Animation)
 public:
  /// Registers `clip`, replacing a clip of the same name.
  void addClip(AnimationClip clip);
  bool hasClip(const std::string& name) const;

  /// Plays the clip `name` from its start; an unknown clip is a warning and changes nothing.
  void Play(const std::string& name);
  /// Stops where it is; what the clip set so far stays.
  void Stop();
  bool isPlaying() const { return playing_; }
  /// The clip played last, or empty.
  const std::string& clipName() const { return current_; }
  /// Seconds into the current clip.
  double clipTime() const { return time_; }

  void Update() override;
  void reportState(nlohmann::json& out) const override;

 private:
  const AnimationClip* find(const std::string& name) const;
  void sample(const AnimationClip& clip, float time);
  void apply(SceneObject& target, AnimatedProperty property, const std::vector<AnimationKey>& keys, float time);

  std::vector<AnimationClip> clips_;
  std::string current_;
  double time_ = 0;
  bool playing_ = false;
};

}  // namespace vm
