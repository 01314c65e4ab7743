/*
 * Paints the rewarded video's countdown over the whole window and takes every press while it
 * shows. Both `paint` and `pointerDown` ask the state function afresh and share `closeButton`, so
 * the drawn button and the pressed area agree for the same layout.
 */
#include "render/VideoPanel.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "render/UiFonts.h"
#include "render/UiPainter.h"

namespace vm {

ScreenRect VideoPanel::closeButton(const CanvasLayout& layout) {
  // Starting 70 canvas units before the right edge and 50 wide, the button leaves a margin of 20.
  const Vec2 corner = layout.toScreen({layout.canvas().x - 70, layout.canvas().y - 20});
  const float size = 50 * layout.scale();
  return {corner.x, corner.y, corner.x + size, corner.y + size};
}

void VideoPanel::paint(UiPainter& painter, ImDrawList& list, const CanvasLayout& layout) const {
  if (!state_) return;
  const VideoState video = state_();
  if (!video.showing) return;
  const ScreenRect all = layout.window();
  list.AddRectFilledMultiColor({all.x0, all.y0}, {all.x1, all.y1}, IM_COL32(60, 20, 90, 255),
                               IM_COL32(20, 60, 110, 255), IM_COL32(10, 20, 40, 255), IM_COL32(40, 10, 50, 255));
  const float text = 22 * layout.scale() * painter.textScale();
  const float cy = (all.y0 + all.y1) / 2;
  painter.text(list, {all.x0, cy - text * 3, all.x1, cy - text}, painter.say("video.title"), text * 1.6f,
               IM_COL32(255, 255, 255, 255));
  // Rounded up, so 4.2 seconds show as 5 and 0 appears only when no time is left; negative times
  // also show 0.
  const int left = static_cast<int>(std::ceil(std::max(0.0, video.secondsLeft)));
  painter.text(list, {all.x0, cy, all.x1, cy + text * 3}, std::to_string(left), text * 3, IM_COL32(255, 220, 80, 255));
  painter.text(list, {all.x0, cy + text * 3, all.x1, cy + text * 5}, painter.say("video.body"), text,
               IM_COL32(255, 255, 255, 255));
  const ScreenRect close = closeButton(layout);
  list.AddCircleFilled({(close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2}, close.width() / 2,
                       IM_COL32(0, 0, 0, 180));
  painter.text(list, close, UiFonts::icon("close"), text * 1.3f, IM_COL32(255, 255, 255, 255));
}

bool VideoPanel::pointerDown(const CanvasLayout& layout, float x, float y) const {
  if (!showing()) return false;
  // Without a close function the press does nothing, but it is still reported as taken.
  if (closeButton(layout).contains(x, y) && close_) close_();
  return true;
}

}  // namespace vm
