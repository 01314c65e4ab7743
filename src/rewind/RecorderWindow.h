#pragma once

#include <cstddef>

#include "rewind/SampleRing.h"

namespace vm {

/// The fixed settings of one recorder, given when it is made.
struct RecorderSettings {
  /// Bound of the sample window: between frames a full window holds listLimit - 1 samples.
  int listLimit = 200;
  /// Bound of the recorder's `counter` (seconds recorded); it bounds nothing else.
  int timeLimitInSeconds = 3;
};

// The window work that both recorders share. `R` holds a recorder's cursor and
// flags under the game's names: `indexVal`, `isRewinding`, `isRecording` and
// `rewindTill`; `samples` is its window, oldest first. The player's recorder
// keeps them class-wide, an AI car's recorder on its component; the rules are
// the same.

/// State when a recorder starts: cursor and hold point 0, not rewinding.
template <class R>
void startRecorder(R& r, bool recording) {
  r.rewindTill = 0;
  r.indexVal = 0;
  r.isRewinding = false;
  r.isRecording = recording;
}

/// Empties the window and records afresh from the next frame.
template <class R, class Sample>
void resetRecorder(R& r, SampleRing<Sample>& samples) {
  r.rewindTill = 0;
  r.indexVal = 0;
  r.isRewinding = false;
  r.isRecording = true;
  samples.clear();
}

/// One recording frame. Once `indexVal` reaches the limit, every frame appends
/// and drops the oldest, so a full window holds listLimit - 1 samples while
/// `indexVal` stays at the limit; during a rewind nothing is dropped.
template <class R, class Sample>
void recordSample(R& r, SampleRing<Sample>& samples, const Sample& sample, int listLimit) {
  samples.pushBack(sample);
  if (r.indexVal < listLimit) ++r.indexVal;
  if (r.indexVal >= listLimit && !r.isRewinding) samples.popFront();
}

/// Moves the cursor to `cursor` - 1 and returns the sample there for applying.
/// A cursor at 0 or below changes nothing. A cursor beyond the held samples
/// still steps but yields no sample: nothing is read out of range and an
/// automatic rewind still reaches its hold point.
template <class R, class Sample>
const Sample* stepBack(R& r, const SampleRing<Sample>& samples, int cursor) {
  r.indexVal = cursor;
  if (cursor <= 0) return nullptr;
  r.indexVal = cursor - 1;
  const auto index = static_cast<std::size_t>(r.indexVal);
  return index < samples.size() ? &samples[index] : nullptr;
}

/// One frame of a recorder: the recording part, then the rewinding part.
/// `capture()` gives this frame's sample; `rewind()` is the recorder's playback step.
template <class R, class Sample, class Capture, class Playback>
void recorderFrame(R& r, SampleRing<Sample>& samples, float& counter, const RecorderSettings& settings,
                   double frameTime, Capture capture, Playback rewind) {
  if (r.isRecording) {
    if (counter < static_cast<float>(settings.timeLimitInSeconds)) counter += static_cast<float>(frameTime);
    recordSample(r, samples, Sample(capture()), settings.listLimit);
  }
  if (r.isRewinding) {
    if (r.indexVal > r.rewindTill) {
      // A frame of a second or more steps back once more per whole second.
      r.indexVal -= static_cast<int>(frameTime);
      rewind();
    } else {
      r.isRewinding = false;
    }
  }
}

}  // namespace vm
