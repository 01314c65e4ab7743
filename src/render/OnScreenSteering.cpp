/*
 * Draws the on-screen steering control and turns presses, drags or the device's roll into one
 * steering value, steer_, from -1 to 1. The same rectangle helpers place the drawing, the hit
 * tests and the footprint, so the spot that responds is the spot that is seen. For the arrows and
 * the wheel, a press takes hold and a release lets go and centres the steering. Tilt takes no
 * press: it follows the pointer's moves until the device first reports a roll, and the roll from
 * then on.
 */
#include "render/OnScreenSteering.h"

#include <imgui.h>
#include <numbers>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "render/UiFonts.h"
#include "render/UiPainter.h"

namespace vm {

namespace {

/// The tilt readout stays over the view of the car: on an upright window the top is the driving display's.
constexpr CanvasLayout::Pin kTiltPin = CanvasLayout::Pin::Middle;

}  // namespace

// Hiding must let go here, because presses, moves and rolls are ignored while hidden and a
// steering value left over would keep turning the car.
void OnScreenSteering::setShown(bool shown) {
  shown_ = shown;
  if (!shown) {
    held_ = false;
    steer_ = 0;
  }
}

ScreenRect OnScreenSteering::leftArrow(const CanvasLayout& layout) const {
  return layout.onScreen({-430, -215}, {100, 100});
}

ScreenRect OnScreenSteering::rightArrow(const CanvasLayout& layout) const {
  return layout.onScreen({-310, -215}, {100, 100});
}

ScreenRect OnScreenSteering::wheel(const CanvasLayout& layout) const {
  return layout.onScreen({-370, -190}, {180, 180});
}

ScreenRect OnScreenSteering::tiltBar(const CanvasLayout& layout) const {
  return layout.onScreen({0, 150}, {300, 30}, kTiltPin);
}

ScreenRect OnScreenSteering::tiltHint(const CanvasLayout& layout) const {
  return layout.onScreen({0, 120}, {360, 28}, kTiltPin);
}

std::vector<ScreenRect> OnScreenSteering::footprint(const CanvasLayout& layout) const {
  if (!shown_) return {};
  switch (style_) {
    case Style::Arrow:
      return {leftArrow(layout), rightArrow(layout)};
    case Style::Steer:
      return {wheel(layout)};
    case Style::Tilt:
      return {tiltBar(layout), tiltHint(layout)};
  }
  // Reached only if style_ holds a value outside the three styles; no room is claimed then.
  return {};
}

// Measures degrees clockwise from straight up: a pointer right of the centre gives 90, one to the
// left -90. The vertical difference is taken centre minus pointer because window y grows
// downwards. The result jumps between 180 and -180 straight below the centre, which pointerMoved
// has to allow for.
float OnScreenSteering::angleAt(const CanvasLayout& layout, float x, float y) const {
  const ScreenRect w = wheel(layout);
  return std::atan2(x - (w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2 - y) * 180 / std::numbers::pi_v<float>;
}

void OnScreenSteering::paint(UiPainter& painter, ImDrawList& list, const CanvasLayout& layout) {
  if (!shown_) return;
  const float textSize = 22 * layout.scale() * painter.textScale();
  const ImU32 white = IM_COL32(255, 255, 255, 255);
  switch (style_) {
    case Style::Arrow:
      for (int side = 0; side < 2; ++side) {
        const ScreenRect r = side == 0 ? leftArrow(layout) : rightArrow(layout);
        const bool lit = held_ && (side == 0 ? steer_ < 0 : steer_ > 0);
        list.AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, lit ? IM_COL32(70, 150, 240, 230) : IM_COL32(30, 30, 30, 150),
                           12);
        // The sign of d points the triangle: for a button 100 wide it is 28 on the right and -28
        // on the left, so the tip at cx + d faces outwards either way.
        const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, d = r.width() * 0.28f * (side == 0 ? -1 : 1);
        list.AddTriangleFilled({cx + d, cy}, {cx - d, cy - std::abs(d)}, {cx - d, cy + std::abs(d)}, white);
      }
      break;
    case Style::Steer: {
      const ScreenRect r = wheel(layout);
      const ImVec2 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
      const float radius = r.width() / 2;
      list.AddCircle(c, radius, white, 40, radius * 0.16f);
      // Radians, clockwise from the top as in angleAt, so the spokes follow the dragging pointer:
      // steer_ of 0.5 draws the wheel turned by 60 degrees.
      const float turn = steer_ * kWheelLock * std::numbers::pi_v<float> / 180;
      for (float spoke : {0.0f, 2 * std::numbers::pi_v<float> / 3, 4 * std::numbers::pi_v<float> / 3}) {
        const float a = spoke + turn;
        list.AddLine(c, {c.x + std::sin(a) * radius, c.y - std::cos(a) * radius}, white, radius * 0.1f);
      }
      list.AddCircleFilled(c, radius * 0.18f, IM_COL32(200, 60, 40, 255));
      break;
    }
    case Style::Tilt: {
      const ScreenRect r = tiltBar(layout);
      list.AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, IM_COL32(30, 30, 30, 120), 8);
      // Full steering puts the marker's middle on the bar's end, so half its width then sticks
      // out.
      const float x = (r.x0 + r.x1) / 2 + steer_ * r.width() / 2;
      list.AddRectFilled({x - 6, r.y0}, {x + 6, r.y1}, white, 4);
      const ScreenRect hint = tiltHint(layout);
      const std::string words = painter.say(tiltHintKey());
      // Smaller rather than past its box: the hint must not reach the poster beside it.
      const float wide = painter.fonts().text()->CalcTextSizeA(textSize * 0.7f, FLT_MAX, 0, words.c_str()).x;
      // Text width grows with its size, so the last limit scales the size by box over measured
      // width: words 720 wide in a box of 360 get half the size. The floor of 1 keeps an empty
      // text from dividing by zero.
      const float size =
          std::min({textSize * 0.7f, hint.height(), textSize * 0.7f * hint.width() / std::max(1.0f, wide)});
      painter.text(list, hint, words, size, white);
      break;
    }
  }
}

// Returns false for a press the control does not use, tilt's included, so the caller can offer it
// to the rest of the UI.
bool OnScreenSteering::pointerDown(const CanvasLayout& layout, float x, float y) {
  if (!shown_) return false;
  if (style_ == Style::Arrow) {
    if (leftArrow(layout).contains(x, y))
      steer_ = -1;
    else if (rightArrow(layout).contains(x, y))
      steer_ = 1;
    else
      return false;
    held_ = true;
    return true;
  }
  if (style_ == Style::Steer && wheel(layout).contains(x, y)) {
    held_ = true;
    // Remembering both the angle and the steering at the grab makes the drag relative, so the
    // wheel does not jump to wherever it was taken.
    grabAngle_ = angleAt(layout, x, y);
    grabSteer_ = steer_;
    return true;
  }
  return false;
}

void OnScreenSteering::pointerMoved(const CanvasLayout& layout, float x, float y, int windowWidth) {
  if (!shown_) return;
  if (style_ == Style::Tilt) {
    // Full steering comes at 35% of the width from the middle: in a window 1000 wide, x of 500
    // steers 0 and 850 steers 1.
    if (!deviceTilt_) steer_ = std::clamp((x - windowWidth / 2.0f) / (windowWidth * 0.35f), -1.0f, 1.0f);
    return;
  }
  if (style_ == Style::Steer && held_) {
    // Crossing the bottom of the wheel flips the angle's sign: from 170 to -170 the raw difference
    // is -340, which becomes the real turn of 20 degrees.
    float delta = angleAt(layout, x, y) - grabAngle_;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    steer_ = std::clamp(grabSteer_ + delta / kWheelLock, -1.0f, 1.0f);
  }
}

void OnScreenSteering::deviceTilted(float degrees) {
  deviceTilt_ = true;
  if (!shown_ || style_ != Style::Tilt) return;
  // Counting from the dead zone's edge makes the steering start at 0 there instead of jumping:
  // 16.5 degrees gives 13.5 / 27, or 0.5.
  const float beyond = std::clamp((std::fabs(degrees) - kTiltDeadZone) / (kTiltFullLock - kTiltDeadZone), 0.0f, 1.0f);
  steer_ = degrees < 0 ? -beyond : beyond;
}

const char* OnScreenSteering::tiltHintKey() const {
  return deviceTilt_ || deviceCanTilt_ ? "play.steer.tilt_hint_device" : "play.steer.tilt_hint";
}

void OnScreenSteering::pointerUp() {
  held_ = false;
  // The wheel springs back to straight ahead, as a released arrow does.
  if (style_ != Style::Tilt) steer_ = 0;
}

}  // namespace vm
