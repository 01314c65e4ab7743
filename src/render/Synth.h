#pragma once

namespace vm {

/// The game's sounds, made in code: each is a function of time, so the mixer
/// can start a clip anywhere in it (a source that was already playing).
enum class SoundKind { Music, Click, Thump, Chime, Blip };

/// Length of one pass of a sound in seconds; the music loops over its length.
double soundLength(SoundKind kind);
/// The sound's sample at `seconds` into it, in -1..1; 0 past its end (the music wraps).
float soundSample(SoundKind kind, double seconds);

/// The engine's note: a low buzz whose pitch follows the engine's rpm.
class EngineNote {
 public:
  /// Advances by one sample at `sampleRate` and returns it, -1..1.
  float next(float rpm, int sampleRate);

 private:
  double phase_ = 0;
  double wobble_ = 0;
};

}  // namespace vm
