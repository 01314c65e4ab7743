#pragma once

#include <functional>

#include "render/CanvasLayout.h"

struct ImDrawList;

namespace vm {

class UiPainter;

/// What the advertising service reports of its rewarded video.
struct VideoState {
  bool showing = false;
  double secondsLeft = 0;
};

/// The full-screen panel of a rewarded video: a countdown of the seconds left
/// and a close button that ends the video early. It reads the video's state
/// and closes it through the two functions it is given; without them it never shows.
class VideoPanel {
 public:
  using StateSource = std::function<VideoState()>;
  using Closer = std::function<void()>;

  void connect(StateSource state, Closer close) {
    state_ = std::move(state);
    close_ = std::move(close);
  }
  bool showing() const { return state_ && state_().showing; }

  void paint(UiPainter& painter, ImDrawList& list, const CanvasLayout& layout) const;
  /// True when the pointer went down on the panel (it covers everything); a press on the close button closes the video.
  bool pointerDown(const CanvasLayout& layout, float x, float y) const;
  /// The close button's place on the screen.
  static ScreenRect closeButton(const CanvasLayout& layout);

 private:
  StateSource state_;
  Closer close_;
};

}  // namespace vm
