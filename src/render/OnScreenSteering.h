#pragma once

#include <vector>

#include "render/CanvasLayout.h"

struct ImDrawList;

namespace vm {

class UiPainter;

/// The play scene's on-screen steering, picked by the menu's controller choice:
/// "Arrow" (two arrow buttons), "Steer" (a steering wheel turned by dragging)
/// or "Tilt" (tilting a phone; where no tilt is reported, as on a desktop, the
/// pointer's offset from the middle of the window stands in for it, and the
/// tilt's hint says so). Shown only while the driving display with its pedals is.
class OnScreenSteering {
 public:
  enum class Style { Arrow = 0, Steer = 1, Tilt = 2 };
  /// Degrees the wheel turns for full steering.
  static constexpr float kWheelLock = 120;
  /// Degrees of roll either side of level that still steer straight ahead, so a hand's tremble does not.
  static constexpr float kTiltDeadZone = 3;
  /// Degrees of roll that steer fully: the tilt's sensitivity.
  static constexpr float kTiltFullLock = 30;

  void setStyle(Style style) { style_ = style; }
  Style style() const { return style_; }
  void setShown(bool shown);
  bool shown() const { return shown_; }

  void paint(UiPainter& painter, ImDrawList& list, const CanvasLayout& layout);
  /// Pointer events in window pixels; true when the steering took the event.
  bool pointerDown(const CanvasLayout& layout, float x, float y);
  void pointerMoved(const CanvasLayout& layout, float x, float y, int windowWidth);
  void pointerUp();
  /// The device's roll in degrees, right side down positive. With "Tilt" it steers, and from then on
  /// the pointer no longer stands in for it.
  void deviceTilted(float degrees);
  /// The platform's word that the device can report its roll (a phone or a tablet in a browser), before the
  /// first report: the tilt's hint then speaks of leaning the device, not of the pointer.
  void setDeviceCanTilt(bool canTilt) { deviceCanTilt_ = canTilt; }
  /// The catalogue key of the tilt's hint: the device's own words where it can tilt, else the pointer's.
  const char* tiltHintKey() const;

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
  bool deviceTilt_ = false;
  bool deviceCanTilt_ = false;
};

}  // namespace vm
