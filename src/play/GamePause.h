#pragma once

#include <string>

namespace vm {

class Component;
struct PlayAreaPanels;

/// The play area's pause: the pause panel shows and the sound goes quiet at
/// once, and time stops a moment later through the owner's delayed operation
/// "TimeZero" (so the panel's own animation can open). Every way out of the
/// pause sets time and sound going again, and a freeze still pending is
/// dropped so that it cannot stop a resumed game or the next scene.
class GamePause {
 public:
  /// How long after the pause button time stops, seconds of scaled time.
  static constexpr double kFreezeDelay = 0.3;

  GamePause(Component& owner, const PlayAreaPanels& panels) : owner_(owner), panels_(panels) {}
  GamePause(const GamePause&) = delete;
  GamePause& operator=(const GamePause&) = delete;

  /// The pause button.
  void pause();
  /// The owner's delayed "TimeZero": time stops.
  void freeze();
  /// The resume button: the panel hides and the game goes on.
  void resume();
  /// The back key (Escape on the desktop): resume on the pause panel, pause while
  /// `driving`, nothing otherwise (a result panel, a crash or a rewind).
  void answerBackKey(bool driving);
  /// Sets the time scale and the volume back to 1.
  void thaw();
  /// Drops a freeze that is still pending.
  void dropPendingFreeze();
  /// Loads `scene` in place of the play scene, the audio listener handed back first.
  void leaveFor(const std::string& scene);

 private:
  Component& owner_;
  const PlayAreaPanels& panels_;
};

}  // namespace vm
