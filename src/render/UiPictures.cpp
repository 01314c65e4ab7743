#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "hud/TouchControl.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "render/StarPicture.h"
#include "render/TextureCache.h"
#include "render/UiDrawing.h"
#include "render/UiPainter.h"

namespace vm {

namespace {

/// A five-pointed star, filled or as an outline.
void star(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, bool filled) {
  ImVec2 points[10];
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? radius : radius * 0.45f;
    const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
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

}  // namespace

void UiPainter::paintPicture(ImDrawList& list, const CanvasLayout& layout, const Element& e, const RawImage& image) {
  const ScreenRect& rect = e.rect;
  const std::string name = image.texture ? image.texture->name : std::string();
  if (const unsigned id = image.texture ? textures_.textureOf(*image.texture) : 0) {
    list.AddImage(textureId(id), lo(rect), hi(rect), {0, 0}, {1, 1}, colourOf(image.color));
    return;
  }
  // Pictures known only by name (no pixels were loaded) are drawn as what they stand for.
  if (const std::optional<StarRow> row = starRowOf(name)) {
    stars(list, rect, *row);
    return;
  }
  if (name == kGearPicture && e.rectTransform) {
    // One picture holds both gears and its pivot says which half shows: draw both, the engaged one lit.
    const float pivot = e.rectTransform->pivot.y;
    const bool drive = std::abs(pivot + 0.5f) < 1e-3f;
    const float h = rect.height() / 2;
    const float top = rect.y0 - (pivot + 0.5f) * rect.height();
    const ScreenRect d{rect.x0, top, rect.x1, top + h}, r{rect.x0, top + h, rect.x1, top + 2 * h};
    list.AddRectFilled(lo(d), hi(d), drive ? IM_COL32(40, 170, 70, 240) : IM_COL32(60, 60, 60, 200), 8);
    list.AddRectFilled(lo(r), hi(r), drive ? IM_COL32(60, 60, 60, 200) : IM_COL32(200, 60, 40, 240), 8);
    text(list, d, "D", e.textSize * 1.5f, IM_COL32(255, 255, 255, 255));
    text(list, r, "R", e.textSize * 1.5f, IM_COL32(255, 255, 255, 255));
    return;
  }
  const bool isButton = e.object.getComponent<Button>() != nullptr;
  if (name.empty() && isButton) return;  // the button draws its own face
  const TouchControl* pedal = e.object.getComponent<TouchControl>();
  Color c = image.color;
  if (pedal && pedal->pressed) c = {c.r * 0.6f, c.g * 0.9f, c.b * 0.6f, c.a};
  list.AddRectFilled(lo(rect), hi(rect), colourOf(c, 0.55f), 10 * layout.scale());
  list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 200), 10 * layout.scale(), 0, 2);
  const std::string caption = name == "Accelerator" ? "GAS" : name == "Brake" ? "BRAKE" : captionOf(name);
  if (!isButton) text(list, rect, caption, e.textSize * 0.8f, IM_COL32(255, 255, 255, 255));
}

}  // namespace vm
