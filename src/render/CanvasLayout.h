#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// Places the UI, built on the 1032 x 600 reference canvas, on a window.
///
/// A landscape window shows the reference canvas scaled evenly to fit and
/// centred. An upright window gets a canvas of its own shape, 600 units across
/// (the reference's short side), so words keep their landscape size: screens
/// (the elements as large as the reference) fill it, and what lies on a screen
/// keeps its distance from the nearest edges (the driving display's dials at
/// the top, its pedals and steering at the bottom corners, what sits in the
/// middle centred; a screen whose elements all stand in the middle across, one
/// centred column, keeps them at their distances from the middle). A row of
/// cards or tiles too wide for the canvas becomes a grid of as many columns as
/// suit it best, in the room the screen's other elements leave. Running words
/// wider than the canvas are narrowed to it and wrap; a card or another element
/// wider than the canvas is scaled down to fit, and a screen whose elements
/// would then cover each other is shown whole, scaled down to the canvas's width.
class CanvasLayout {
 public:
  /// `pixelRatio`: the window's drawable pixels per point (2 on a high-density screen).
  CanvasLayout(int windowWidth, int windowHeight, float pixelRatio = 1);

  /// The smallest side of anything a finger presses, in pixels: 9 mm at 160 points per inch.
  float touchPixels() const { return 9 / 25.4f * 160 * pixelRatio_; }

  /// Pixels per canvas unit of the canvas itself.
  float scale() const { return scale_; }
  /// Pixels per canvas unit of an element's words and contents: less than `scale()` inside what is scaled to fit.
  float scaleOf(const RectTransform& rect) const;
  /// The canvas's size in units: the reference canvas, or in an upright window 600 units across and taller.
  Vec2 canvas() const { return canvas_; }
  bool upright() const { return upright_; }
  /// The screen rectangle of an element: its anchors in its parent's rectangle,
  /// its size and pivot, and its object's local scale about the pivot.
  ScreenRect rectOf(const RectTransform& rect) const;
  /// Where an object without a rectangle of its own is drawn: over its nearest ancestor's rectangle, else the canvas.
  ScreenRect fillOf(const SceneObject& object) const;
  /// How a box drawn over a screen moves on an upright one: to the edges it lies nearest, as the screen's own
  /// elements do, or keeping its distance from the middle (a readout that belongs with the view of the car).
  enum class Pin { NearestEdges, Middle };
  /// A box over a screen: `centre` from the reference canvas's middle (units, y up), `size` in units.
  ScreenRect onScreen(Vec2 centre, Vec2 size, Pin pin = Pin::NearestEdges) const;
  /// Keeps what the window draws over the screens (the on-screen steering) clear of an upright screen's elements.
  void reserve(const std::vector<ScreenRect>& drawnOver);
  /// The whole window.
  ScreenRect window() const { return {0, 0, static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)}; }
  /// A point of the window in canvas units, y up.
  Vec2 toCanvas(float x, float y) const;
  /// A point of the canvas (units, y up) in window pixels, y down.
  Vec2 toScreen(Vec2 canvas) const;

 private:
  /// Rectangle in canvas units, y up: min corner and size, with how its contents are laid out.
  struct CanvasRect {
    Vec2 min;
    Vec2 size;
    /// Canvas units per scene unit of its contents (below 1 when scaled to fit).
    float units = 1;
    /// A screen: its elements are pinned to its edges (upright windows only).
    bool screen = false;
    /// Where its children's anchors lie: the rectangle itself, or a screen's scaled-down reference band.
    Vec2 innerMin;
    Vec2 innerSize;
  };
  CanvasRect canvasRectOf(const RectTransform& rect) const;
  CanvasRect parentOf(const RectTransform& rect) const;
  /// The element laid out in `parent` by its anchors alone, contents scaled by `parent.units`.
  static CanvasRect anchored(const RectTransform& rect, const CanvasRect& parent);
  /// The element on an upright screen: pinned to the nearest edges (or by its distance from the middle), narrowed or
  /// scaled down to fit across.
  CanvasRect pinned(const RectTransform& rect, const CanvasRect& screen, Pin pin = Pin::NearestEdges) const;
  /// A box pinned by the extent of its column (`columnMin`, `columnHeight`: the box itself when it stands alone).
  CanvasRect pinnedBox(Vec2 min, Vec2 size, const CanvasRect& screen, Pin pin, Vec2 columnMin,
                       float columnHeight) const;
  using Arrangement = std::vector<std::pair<const RectTransform*, CanvasRect>>;
  /// Lays the cells of a row too wide for the screen `at` out as a grid in the room the arranged elements `done`
  /// leave it; false when they do not fit there.
  struct Grid;
  /// The grids among the elements of one screen: three or more alike in size and anchors, side by side at an even
  /// pitch (the menu's cards and tiles), each in reading order.
  static std::vector<Grid> gridsOf(const std::vector<const RectTransform*>& elements);
  bool placeGrid(const Grid& grid, const CanvasRect& at, Arrangement& done) const;
  /// Where the shown elements of an upright screen and the screens in it go, none covering another; null when they
  /// do not fit on it.
  const Arrangement* arranged(const RectTransform& outermost, const CanvasRect& at) const;
  /// A screen of an upright window: as large as the reference, on the canvas or on another screen.
  bool isScreen(const RectTransform& rect) const;
  const RectTransform& outermostScreen(const RectTransform& screen) const;
  ScreenRect toWindow(const CanvasRect& c) const;

  int windowWidth_ = 0;
  int windowHeight_ = 0;
  bool upright_ = false;
  Vec2 canvas_ = RectTransform::kReferenceCanvas;
  float scale_ = 1;
  float pixelRatio_ = 1;
  float offsetX_ = 0;
  float offsetY_ = 0;
  struct Box {
    Vec2 min;
    Vec2 size;
  };
  /// What the window draws over the screens, in canvas units.
  std::vector<Box> reserved_;
  /// Each upright screen's arrangement, worked out once per layout (a layout lives for one frame).
  mutable std::unordered_map<const RectTransform*, std::optional<Arrangement>> arrangements_;
};

}  // namespace vm
