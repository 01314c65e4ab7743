#pragma once

#include <string>

namespace vm {

/// What the play area's flows (the crash and rewind, the results) ask of the
/// level they run in.
class LevelHost {
 public:
  /// Stops the level (the clock, the car's crashes and parking no longer count)
  /// or lets it run again.
  virtual void setRunning(bool running) = 0;
  /// The level is lost: the loss panel shows.
  virtual void loseLevel() = 0;
  /// Loads `scene` in place of the play scene, the audio listener handed back first.
  virtual void leaveScene(const std::string& scene) = 0;
  /// Sets time and sound going again after a pause.
  virtual void unfreeze() = 0;
  /// The sub-mode the level was set up with; the records of the level belong to it.
  virtual int playedSubMode() const = 0;

 protected:
  ~LevelHost() = default;
};

}  // namespace vm
