/*
 * Generates the sounds from formulas. `soundSample` keeps nothing between calls: it wraps or cuts
 * the time by `soundLength`, then shapes waves with decaying envelopes. `EngineNote::next` does
 * keep its phase, so it must be called once per output sample, in order.
 */
#include "render/Synth.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

constexpr double kTau = 6.283185307179586;

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

/// A soft triangle wave.
double triangle(double hz, double t) {
  const double x = std::fmod(hz * t, 1.0);
  return 4 * std::abs(x - 0.5) - 1;
}

/// Four bars of a calm arpeggio (C, A minor, F, G), eight notes a bar.
constexpr int kArpeggio[4][4] = {{-9, -5, -2, 3}, {-12, -9, -5, 0}, {-16, -12, -9, -4}, {-14, -10, -7, -2}};
constexpr double kNoteSeconds = 0.25;

}  // namespace

double soundLength(SoundKind kind) {
  switch (kind) {
    case SoundKind::Music:
      return 4 * 8 * kNoteSeconds;
    case SoundKind::Click:
      return 0.05;
    case SoundKind::Thump:
      return 0.35;
    case SoundKind::Chime:
      return 0.6;
    case SoundKind::Blip:
      return 0.15;
  }
  return 0;
}

float soundSample(SoundKind kind, double t) {
  if (t < 0) return 0;
  if (kind == SoundKind::Music) t = std::fmod(t, soundLength(kind));
  if (t >= soundLength(kind)) return 0;
  switch (kind) {
    case SoundKind::Music: {
      const int step = static_cast<int>(t / kNoteSeconds);
      const int bar = step / 8 % 4;
      const double inNote = t - step * kNoteSeconds;
      // At t = 1.3 the step is 5 in bar 0: the second chord note, -5, raised an octave to 7
      // because the step lies in the bar's second half.
      const double hz = noteHz(kArpeggio[bar][step % 4] + (step % 8 >= 4 ? 12 : 0));
      // The second factor rises from 0 to 1 in 5 ms, so a new note does not start with a click.
      const double envelope = std::exp(-inNote * 6) * std::min(1.0, inNote * 200);
      const double bass = 0.35 * triangle(noteHz(kArpeggio[bar][0] - 24), t);
      return static_cast<float>(0.3 * (envelope * triangle(hz, t) + bass));
    }
    case SoundKind::Click:
      return static_cast<float>(std::sin(kTau * 1800 * t) * std::exp(-t * 90) * 0.6);
    case SoundKind::Thump: {
      // The phase is 90t - 60t², so the heard pitch falls as 90 - 120t, from 90 Hz to 48 Hz at the
      // end.
      const double hz = 90 - 60 * t;
      return static_cast<float>(std::sin(kTau * hz * t) * std::exp(-t * 12) * 0.9);
    }
    case SoundKind::Chime: {
      const double e = std::exp(-t * 5);
      return static_cast<float>(0.35 * e * (std::sin(kTau * noteHz(3) * t) + std::sin(kTau * noteHz(10) * t)));
    }
    case SoundKind::Blip:
      return static_cast<float>(0.4 * std::sin(kTau * 660 * t) * std::exp(-t * 25));
  }
  return 0;
}

float EngineNote::next(float rpm, int sampleRate) {
  // Four cylinders fire twice a revolution; the note is that firing rate.
  const double hz = 2 * std::max(rpm, 600.0f) / 60.0;
  // Adding up the phase keeps the wave unbroken when the rpm changes; multiplying the pitch by
  // elapsed time would make it jump.
  phase_ = std::fmod(phase_ + hz / sampleRate, 1.0);
  wobble_ = std::fmod(wobble_ + 7.0 / sampleRate, 1.0);
  const double saw = 2 * phase_ - 1;
  const double body = std::sin(kTau * phase_ * 0.5);
  return static_cast<float>(0.22 * (0.6 * saw + 0.4 * body) * (0.9 + 0.1 * std::sin(kTau * wobble_)));
}

}  // namespace vm
