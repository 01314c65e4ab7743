#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace vm {

class Engine;
class SkidMarks;
class WorldMesh;

/// What the world shows happening, read from the game's state and never written back: a burst of
/// sparkles where a checkpoint was passed, sparks where the car crashed, dust from sliding tyres,
/// exhaust while the engine idles, and the parking place glowing while its bar fills. Its own random
/// source keeps the game's untouched, so a run plays the same with effects as without.
class Effects {
 public:
  /// Most particles alive at once; the oldest give way.
  static constexpr std::size_t kMaxParticles = 600;

  /// With `all` off only the checkpoint burst and the bay's glow show (the low quality).
  explicit Effects(bool all = true) : all_(all) {}

  /// Starts what this frame's state calls for and moves what is alive by the frame's game time.
  void update(Engine& engine, const SkidMarks& skids);
  void addTo(WorldMesh& mesh) const;

  std::size_t particleCount() const { return particles_.size(); }
  /// How full the parking bar is (0..1) as last seen: the glow's strength.
  float bayGlow() const { return bayGlow_; }

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float life = 1;
    float size = 0.1f;
    Color colour;
    /// Sparks and bursts shine; dust and smoke are lit and fade.
    bool glows = false;
    float gravity = 0;
  };

  void spawn(Vec3 at, int count, Color colour, float speed, float life, float size, bool glows, float gravity,
             Vec3 drift = {});
  void watchCheckpoints(Engine& engine);
  void watchCrash(Engine& engine);
  void watchPlayer(Engine& engine, const SkidMarks& skids, float dt);

  bool all_;
  std::vector<Particle> particles_;
  std::minstd_rand random_{20261225};
  /// The checkpoints active last frame, by address, with where they stood.
  std::vector<std::pair<const void*, Vec3>> checkpoints_;
  std::string sceneKey_;
  bool crashed_ = false;
  float exhaustClock_ = 0;
  float bayGlow_ = 0;
  Vec3 bayAt_;
  Vec3 baySize_;
  float bayHeading_ = 0;
  float clock_ = 0;
};

}  // namespace vm
