#include <imgui.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hud/TouchControl.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/RawImage.h"
#include "render/ScreenPlan.h"
#include "render/StarPicture.h"
#include "render/TextureCache.h"
#include "render/UiDrawing.h"
#include "render/UiFonts.h"
#include "render/UiPainter.h"

namespace vm {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
ImVec2 middle(const ScreenRect& r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

/// A five-pointed star, filled or as an outline.
void star(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, bool filled) {
  ImVec2 points[10];
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? radius : radius * 0.45f;
    const float a = -kPi / 2 + i * kPi / 5;
    points[i] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
  }
  if (filled) {
    // The star is concave: fill it as triangles about its centre.
    for (int i = 0; i < 10; ++i) list.AddTriangleFilled(centre, points[i], points[(i + 1) % 10], colour);
  }
  list.AddPolyline(points, 10, filled ? IM_COL32(90, 60, 0, 255) : colour, ImDrawFlags_Closed, 2);
}

/// A row of stars, the first `row.filled` of them gold.
void stars(ImDrawList& list, const ScreenRect& rect, StarRow row) {
  const float r = std::min(rect.height() / 2, rect.width() / (2.0f * row.slots)) * 0.9f;
  for (int i = 0; i < row.slots; ++i) {
    const ImVec2 c{rect.x0 + rect.width() * (i + 0.5f) / row.slots, (rect.y0 + rect.y1) / 2};
    const bool full = i < row.filled;
    star(list, c, r, full ? IM_COL32(255, 205, 40, 255) : IM_COL32(220, 220, 220, 255), full);
  }
}

/// A glyph of the icon font, centred in `rect` and as large as it allows.
void glyph(ImDrawList& list, const UiFonts& fonts, const ScreenRect& rect, const char* icon, ImU32 colour) {
  const std::string text = UiFonts::icon(icon);
  if (text.empty() || !fonts.text()) return;
  const float size = std::min(rect.width(), rect.height()) * 0.8f;
  const ImVec2 extent = fonts.text()->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  const ImVec2 c = middle(rect);
  list.AddText(fonts.text(), size, {c.x - extent.x / 2 + 1, c.y - extent.y / 2 + 1}, IM_COL32(0, 0, 0, 200),
               text.c_str());
  list.AddText(fonts.text(), size, {c.x - extent.x / 2, c.y - extent.y / 2}, colour, text.c_str());
}

/// A switch's pill, its knob on the right when on.
void toggle(ImDrawList& list, const ScreenRect& rect, bool on) {
  const float h = std::min(rect.height(), rect.width() / 2) * 0.8f;
  const ImVec2 c = middle(rect);
  const ScreenRect pill{c.x - h, c.y - h / 2, c.x + h, c.y + h / 2};
  list.AddRectFilled(lo(pill), hi(pill), on ? IM_COL32(50, 190, 90, 255) : IM_COL32(110, 110, 110, 255), h / 2);
  list.AddCircleFilled({on ? pill.x1 - h / 2 : pill.x0 + h / 2, c.y}, h * 0.42f, IM_COL32(255, 255, 255, 255));
}

/// The three on-screen steering controls, as the menu offers them.
void controller(ImDrawList& list, const ScreenRect& rect, const std::string& kind, float s) {
  const ImVec2 c = middle(rect);
  const float r = std::min(rect.width(), rect.height()) * 0.32f;
  const ImU32 white = IM_COL32(255, 255, 255, 255);
  if (kind == "Arrow") {
    for (float side : {-1.0f, 1.0f}) {
      const float x = c.x + side * r * 0.7f;
      list.AddTriangleFilled({x + side * r * 0.5f, c.y}, {x - side * r * 0.3f, c.y - r * 0.6f},
                             {x - side * r * 0.3f, c.y + r * 0.6f}, white);
    }
  } else if (kind == "Steer") {
    list.AddCircle(c, r, white, 32, r * 0.18f);
    for (float a : {0.0f, 2 * kPi / 3, 4 * kPi / 3})
      list.AddLine(c, {c.x + std::sin(a) * r, c.y - std::cos(a) * r}, white, r * 0.14f);
  } else {
    // A phone, tipped to one side.
    ImVec2 corners[4];
    const float w = r * 0.55f, h = r * 0.95f, a = 0.35f;
    const ImVec2 offsets[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    for (int i = 0; i < 4; ++i)
      corners[i] = {c.x + offsets[i].x * std::cos(a) - offsets[i].y * std::sin(a),
                    c.y + offsets[i].x * std::sin(a) + offsets[i].y * std::cos(a)};
    list.AddPolyline(corners, 4, white, ImDrawFlags_Closed, 3 * s);
  }
}

}  // namespace

void UiPainter::paintPicture(ImDrawList& list, const Element& e, const RawImage& image) {
  const ScreenRect& rect = e.plan.rect;
  const float s = e.scale;
  const std::string name = image.texture ? image.texture->name : std::string();
  if (const unsigned id = image.texture ? textures_.textureOf(*image.texture) : 0) {
    list.AddImage(textureId(id), lo(rect), hi(rect), {0, 0}, {1, 1}, colourOf(image.color));
    return;
  }
  // Pictures known only by name (no pixels were loaded) are drawn as what they stand for.
  if (std::optional<StarRow> row = starRowOf(name)) {
    if (name.rfind("WinStars", 0) == 0 && winStarsSince_ >= 0) {
      // A won level's stars fill in one by one, a little apart.
      constexpr double kStarEvery = 0.35;
      row->filled = std::min(row->filled, static_cast<int>((now_ - winStarsSince_) / kStarEvery) + 1);
    }
    stars(list, rect, *row);
    return;
  }
  if (name == ScreenPlan::kGearPicture && e.plan.rectTransform) {
    // One picture holds both gears and its pivot says which is engaged: draw both, the engaged one lit.
    const bool drive = std::abs(e.plan.rectTransform->pivot.y + 0.5f) < 1e-3f;
    const float h = rect.height() / 2;
    const ScreenRect d{rect.x0, rect.y0, rect.x1, rect.y0 + h}, r{rect.x0, rect.y0 + h, rect.x1, rect.y1};
    list.AddRectFilled(lo(d), hi(d), drive ? IM_COL32(40, 170, 70, 240) : IM_COL32(60, 60, 60, 200), 8);
    list.AddRectFilled(lo(r), hi(r), drive ? IM_COL32(60, 60, 60, 200) : IM_COL32(200, 60, 40, 240), 8);
    const float size = ScreenPlan::kTitleUnits * 1.4f * s;
    text(list, d, say("play.gear.drive"), size, IM_COL32(255, 255, 255, 255));
    text(list, r, say("play.gear.reverse"), size, IM_COL32(255, 255, 255, 255));
    return;
  }
  if (name == "Lock") {
    list.AddRectFilled(lo(rect), hi(rect), IM_COL32(20, 20, 30, 200), 8 * s);
    // A lock that says what opens it carries the lock in its words.
    if (!e.plan.object->getComponent<Caption>()) glyph(list, fonts_, rect, "lock", IM_COL32(255, 210, 80, 255));
    return;
  }
  if (endsWith(name, "On") || endsWith(name, "Off")) {
    toggle(list, rect, endsWith(name, "On"));
    return;
  }
  const bool isButton = e.plan.object->getComponent<Button>() != nullptr;
  if (name == "Arrow" || name == "Steer" || name == "Tilt") {
    list.AddRectFilled(lo(rect), hi(rect), IM_COL32(40, 70, 120, 230), 10 * s);
    controller(list, {rect.x0, rect.y0, rect.x1, rect.y0 + rect.height() * 0.7f}, name, s);
    if (isMarked(image.color))
      list.AddRect(lo(inset(rect, -4)), hi(inset(rect, -4)), IM_COL32(255, 220, 80, 255), 12 * s, 0, 4 * s);
    return;
  }
  if (name == "Camera") {
    list.AddRectFilled(lo(rect), hi(rect), IM_COL32(20, 30, 50, 190), 10 * s);
    return;
  }
  if (name.empty() && isButton) return;  // the button draws its own face
  const TouchControl* pedal = e.plan.object->getComponent<TouchControl>();
  Color c = image.color;
  if (pedal && pedal->pressed) c = {c.r * 0.6f, c.g * 0.9f, c.b * 0.6f, c.a};
  list.AddRectFilled(lo(rect), hi(rect), colourOf(c, 0.55f), 10 * s);
  list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 200), 10 * s, 0, 2);
}

}  // namespace vm
