#pragma once

#include "platform/ui/RectTransform.h"

namespace vm {

class SceneObject;

/// A rectangle on the screen in pixels, y down.
struct ScreenRect {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;

  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

/// Places the 1032 x 600 reference canvas on a window: scaled evenly to fit and
/// centred, so the layout keeps its proportions at any window size.
class CanvasLayout {
 public:
  CanvasLayout(int windowWidth, int windowHeight);

  /// Pixels per canvas unit.
  float scale() const { return scale_; }
  /// The screen rectangle of an element: its anchors in its parent's rectangle,
  /// its size and pivot, and its object's local scale about the pivot.
  ScreenRect rectOf(const RectTransform& rect) const;
  /// Where an object without a rectangle of its own is drawn: over its nearest ancestor's rectangle, else the canvas.
  ScreenRect fillOf(const SceneObject& object) const;
  /// The whole window.
  ScreenRect window() const { return {0, 0, static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)}; }
  /// A point of the window in canvas units, y up.
  Vec2 toCanvas(float x, float y) const;
  /// A point of the canvas (units, y up) in window pixels, y down.
  Vec2 toScreen(Vec2 canvas) const;

 private:
  /// Rectangle in canvas units, y up: min corner and size.
  struct CanvasRect {
    Vec2 min;
    Vec2 size;
  };
  CanvasRect canvasRectOf(const RectTransform& rect) const;

  int windowWidth_ = 0;
  int windowHeight_ = 0;
  float scale_ = 1;
  float offsetX_ = 0;
  float offsetY_ = 0;
};

}  // namespace vm
