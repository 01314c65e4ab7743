#pragma once

#include "platform/core/Component.h"

namespace vm {

/// A 2-float vector of the UI plane: sizes, pivots and positions in canvas units.
struct Vec2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vec2&) const = default;
};

/// The rectangle of a UI element, laid out in its parent's rectangle the way
/// anchors work: the anchors mark a share of the parent's rectangle and
/// `sizeDelta` is added to it. A rectangle with no rectangle above it lies in
/// the reference canvas, which the window scales as a whole.
class RectTransform : public Component {
  VM_COMPONENT(RectTransform)
 public:
  /// The canvas every UI is laid out on, in canvas units (width, height).
  static constexpr Vec2 kReferenceCanvas{1032, 600};

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// Position of the pivot relative to the anchors.
  Vec2 anchoredPosition;
  /// Size beyond the share of the parent that the anchors span.
  Vec2 sizeDelta{100, 100};
  /// The point the rectangle is placed and turned about, as a share of its size.
  Vec2 pivot{0.5f, 0.5f};

  /// Width and height of this rectangle.
  Vec2 rectSize() const;
  /// The rectangle this one is laid out in: the nearest ancestor's, else the reference canvas.
  const RectTransform* parentRect() const;

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
