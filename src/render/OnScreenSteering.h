#pragma once

#include <vector>

#include "render/CanvasLayout.h"

struct ImDrawList;

namespace vm {

class UiPainter;

/// The play scene's on-screen steering, picked by the menu's controller choice:
/// "Arrow" (two arrow buttons), "Steer" (a steering wheel turned by dragging)
/// or "Tilt" (the pointer's offset from the middle of the window stands in for
/// tilting a phone). Shown only while the driving display with its pedals is.
class OnScreenSteering {
 public:
  enum class Style { Arrow = 0, Steer = 1, Tilt = 2 };
  /// Degrees the wheel turns for full steering.
  static constexpr float kWheelLock = 120;

  void setStyle(Style style) { style_ = style; }
  Style style() const { return style_; }
  void setShown(bool shown);
  bool shown() const { return shown_; }

  void paint(UiPainter& painter, ImDrawList& list, const CanvasLayout& layout);
  /// Pointer events in window pixels; true when the steering took the event.
  bool pointerDown(const CanvasLayout& layout, float x, float y);
  void pointerMoved(const CanvasLayout& layout, float x, float y, int windowWidth);
  void pointerUp();

  /// Where the control is drawn while shown: the arrows, the wheel, or the tilt bar and its hint.
  std::vector<ScreenRect> footprint(const CanvasLayout& layout) const;

  /// Steering asked for by the on-screen control, -1..1.
  float steer() const { return steer_; }

 private:
  ScreenRect leftArrow(const CanvasLayout& layout) const;
  ScreenRect rightArrow(const CanvasLayout& layout) const;
  ScreenRect wheel(const CanvasLayout& layout) const;
  ScreenRect tiltBar(const CanvasLayout& layout) const;
  ScreenRect tiltHint(const CanvasLayout& layout) const;
  float angleAt(const CanvasLayout& layout, float x, float y) const;

  Style style_ = Style::Arrow;
  bool shown_ = false;
  bool held_ = false;
  float grabAngle_ = 0;
  float grabSteer_ = 0;
  float steer_ = 0;
};

}  // namespace vm
