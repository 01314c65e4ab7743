#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "platform/math/Vec3.h"

namespace vm {

class Engine;
class WorldMesh;

/// Dark streaks left on the ground where a wheel slides or locks. Marks are
/// kept in world space up to a fixed count (the oldest fade out first) and are
/// dropped when the scene changes.
class SkidMarks {
 public:
  /// Sideways or locked-wheel sliding faster than this leaves a mark, metres per second.
  static constexpr float kSlideSpeed = 2.5f;
  static constexpr std::size_t kMaxSegments = 1500;

  /// Adds marks for every grounded wheel that slides this frame, unless the
  /// scene's vehicle settings turn skid marks off.
  void update(Engine& engine);
  void addTo(WorldMesh& mesh) const;
  std::size_t segmentCount() const { return segments_.size(); }
  /// Where each wheel that slid this frame touches the ground.
  const std::map<const void*, Vec3>& slidingContacts() const { return lastContact_; }

 private:
  struct Segment {
    Vec3 from;
    Vec3 to;
    Vec3 side;
  };
  std::deque<Segment> segments_;
  /// Last contact of each wheel that was sliding, by the wheel's address in this scene.
  std::map<const void*, Vec3> lastContact_;
  std::string sceneKey_;
};

}  // namespace vm
