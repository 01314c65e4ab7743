#include "render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/TextureCache.h"
#include "vehicles/TouchControl.h"

namespace vm {

namespace {

/// Canvas units of the game's text: 22 units read as about 26 pixels at 1280 x 720.
constexpr float kTextUnits = 22;
constexpr float kPi = 3.14159265f;

ImU32 colourOf(Color c, float alpha = 1) {
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

ImVec2 lo(const ScreenRect& r) { return {r.x0, r.y0}; }
ImVec2 hi(const ScreenRect& r) { return {r.x1, r.y1}; }

ScreenRect inset(const ScreenRect& r, float by) { return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by}; }

/// A tint other than white marks a picture button as chosen.
bool isMarked(Color c) { return c.r < 0.9f || c.g < 0.9f || c.b < 0.9f; }

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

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

/// True when a shown panel is an alert over the game rather than the game's own display.
bool isAlert(SceneObject& object) {
  if (!object.getComponent<RectTransform>()->parentRect()) return false;
  bool holdsPedals = false;
  object.walk([&](SceneObject& o) { holdsPedals = holdsPedals || o.getComponent<TouchControl>(); });
  return !holdsPedals;
}

std::string buttonCaption(const SceneObject& object, const Button& button) {
  if (button.operation == "ChangeCameraAngle" && !button.arguments().empty() && button.arguments()[0].is_number()) {
    const int angle = button.arguments()[0].get<int>();
    if (angle == 40) return "Car view";
    if (angle == 360) return "Top view";
    return "Chase " + std::to_string(angle);
  }
  std::string caption = captionOf(object.name());
  const std::string suffix = " Button";
  if (caption.size() > suffix.size() && caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0)
    caption.erase(caption.size() - suffix.size());
  return caption;
}

}  // namespace

std::string captionOf(const std::string& objectName) {
  std::string out;
  for (std::size_t i = 0; i < objectName.size(); ++i) {
    const char c = objectName[i];
    const bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                           (std::islower(static_cast<unsigned char>(objectName[i - 1])) ||
                            (i + 1 < objectName.size() && std::islower(static_cast<unsigned char>(objectName[i + 1]))));
    if (wordStart && !out.empty() && out.back() != ' ') out += ' ';
    out += c == '_' ? ' ' : c;
  }
  return out;
}

void UiPainter::text(ImDrawList& list, const ScreenRect& rect, const std::string& text, float size,
                     unsigned colour) const {
  if (text.empty()) return;
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  const ImVec2 at{(rect.x0 + rect.x1 - extent.x) / 2, (rect.y0 + rect.y1 - extent.y) / 2};
  const ImU32 outline = IM_COL32(0, 0, 0, 200);
  for (const ImVec2 d : {ImVec2{-1, 0}, ImVec2{1, 0}, ImVec2{0, -1}, ImVec2{0, 1}, ImVec2{1.5f, 1.5f}})
    list.AddText(font, size, {at.x + d.x, at.y + d.y}, outline, text.c_str());
  list.AddText(font, size, at, colour, text.c_str());
}

void UiPainter::paint(Engine& engine, ImDrawList& list, const CanvasLayout& layout, float pointerX, float pointerY) {
  targets_.clear();
  const float textSize = kTextUnits * layout.scale();
  engine.walkActive([&](SceneObject& object) {
    if (Panel::isHidden(object)) return;
    const RectTransform* rectTransform = object.getComponent<RectTransform>();
    const Panel* screen = object.getComponent<Panel>();
    if (!rectTransform && screen && screen->enabled() && !object.parent()) {
      // A panel laid out on no rectangle is a screen of its own (the loading screen): it covers the window.
      const ScreenRect all = layout.window();
      list.AddRectFilledMultiColor(lo(all), hi(all), IM_COL32(24, 44, 80, 255), IM_COL32(24, 44, 80, 255),
                                   IM_COL32(8, 14, 28, 255), IM_COL32(8, 14, 28, 255));
    }
    // An element without a rectangle of its own fills its parent's, or the canvas.
    const ScreenRect rect = rectTransform ? layout.rectOf(*rectTransform) : layout.fillOf(object);
    const bool hovered = rect.contains(pointerX, pointerY);

    if (screen && screen->enabled() && rectTransform && isAlert(object)) {
      list.AddRectFilled(lo(layout.window()), hi(layout.window()), IM_COL32(0, 0, 0, 120));
      const float cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
      const float hw = 340 * layout.scale(), hh = 270 * layout.scale();
      const ScreenRect card{cx - hw, cy - hh, cx + hw, cy + hh};
      list.AddRectFilled(lo(card), hi(card), IM_COL32(28, 40, 60, 235), 14 * layout.scale());
      list.AddRect(lo(card), hi(card), IM_COL32(240, 240, 240, 255), 14 * layout.scale(), 0, 2);
      std::string title = captionOf(object.name());
      if (title.size() > 6 && title.compare(title.size() - 6, 6, " Alert") == 0) title.erase(title.size() - 6);
      text(list, {card.x0, card.y0 + 8, card.x1, card.y0 + 8 + textSize * 1.6f}, title, textSize * 1.35f,
           IM_COL32(255, 255, 255, 255));
    }

    if (const RawImage* image = object.getComponent<RawImage>(); image && image->enabled()) {
      const std::string name = image->texture ? image->texture->name : std::string();
      const unsigned id = image->texture ? textures_.textureOf(*image->texture) : 0;
      if (id != 0) {
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), lo(rect), hi(rect), {0, 0},
                      {1, 1}, colourOf(image->color));
      } else if (startsWith(name, "Star") || startsWith(name, "WinStars")) {
        const int count = startsWith(name, "WinStars") ? std::clamp(name.back() - '0', 0, 3) : 1;
        const int slots = startsWith(name, "WinStars") ? 3 : 1;
        const float r = std::min(rect.height() / 2, rect.width() / (2.0f * slots)) * 0.9f;
        for (int i = 0; i < slots; ++i) {
          const ImVec2 c{rect.x0 + rect.width() * (i + 0.5f) / slots, (rect.y0 + rect.y1) / 2};
          const bool full = i < count && name != "StarEmpty";
          star(list, c, r, full ? IM_COL32(255, 205, 40, 255) : IM_COL32(220, 220, 220, 255), full);
        }
      } else if (name == "GearDriveReverse") {
        // One picture holds both gears; its pivot says which half shows. Draw both, the engaged one lit.
        const bool drive = std::abs(rectTransform->pivot.y + 0.5f) < 1e-3f;
        const float h = rect.height() / 2;
        const float top = rect.y0 - (rectTransform->pivot.y + 0.5f) * rect.height();
        const ScreenRect d{rect.x0, top, rect.x1, top + h}, rv{rect.x0, top + h, rect.x1, top + 2 * h};
        list.AddRectFilled(lo(d), hi(d), drive ? IM_COL32(40, 170, 70, 240) : IM_COL32(60, 60, 60, 200), 8);
        list.AddRectFilled(lo(rv), hi(rv), drive ? IM_COL32(60, 60, 60, 200) : IM_COL32(200, 60, 40, 240), 8);
        text(list, d, "D", textSize * 1.5f, IM_COL32(255, 255, 255, 255));
        text(list, rv, "R", textSize * 1.5f, IM_COL32(255, 255, 255, 255));
      } else if (!name.empty() || !object.getComponent<Button>()) {
        const bool pressed = object.getComponent<TouchControl>() && object.getComponent<TouchControl>()->pressed;
        Color c = image->color;
        if (pressed) c = {c.r * 0.6f, c.g * 0.9f, c.b * 0.6f, c.a};
        list.AddRectFilled(lo(rect), hi(rect), colourOf(c, 0.55f), 10 * layout.scale());
        list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 200), 10 * layout.scale(), 0, 2);
        const std::string caption = name == "Accelerator" ? "GAS" : name == "Brake" ? "BRAKE" : captionOf(name);
        if (!object.getComponent<Button>()) text(list, rect, caption, textSize * 0.8f, IM_COL32(255, 255, 255, 255));
      }
    }

    if (const Image* bar = object.getComponent<Image>(); bar && bar->enabled()) {
      list.AddRectFilled(lo(rect), hi(rect), IM_COL32(20, 20, 20, 170), 4);
      const ScreenRect fill{rect.x0, rect.y0, rect.x0 + rect.width() * bar->fillAmount(), rect.y1};
      list.AddRectFilled(lo(fill), hi(fill), colourOf(bar->color), 4);
      list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 220), 4, 0, 2);
    }

    if (Slider* slider = object.getComponent<Slider>(); slider && slider->enabled() && rectTransform) {
      const float span = slider->maxValue() - slider->minValue();
      const float t = span > 0 ? (slider->value() - slider->minValue()) / span : 0;
      const float cy = (rect.y0 + rect.y1) / 2;
      list.AddRectFilled({rect.x0, cy - 4}, {rect.x1, cy + 4}, IM_COL32(230, 230, 230, 220), 4);
      list.AddRectFilled({rect.x0, cy - 4}, {rect.x0 + rect.width() * t, cy + 4}, IM_COL32(60, 160, 240, 255), 4);
      list.AddCircleFilled({rect.x0 + rect.width() * t, cy}, rect.height() / 2, IM_COL32(255, 255, 255, 255));
      targets_.push_back({PointerTarget::Kind::Slider, rect, slider});
    }

    if (const Text* label = object.getComponent<Text>(); label && label->enabled())
      text(list, rect, label->text, textSize, colourOf(label->color));

    if (Button* button = object.getComponent<Button>(); button && button->enabled()) {
      const bool pressable = button->pressable();
      if (!object.getComponent<RawImage>()) {
        const ImU32 face = !pressable ? IM_COL32(90, 90, 90, 200)
                           : hovered  ? IM_COL32(70, 140, 230, 255)
                                      : IM_COL32(40, 100, 200, 240);
        list.AddRectFilled(lo(rect), hi(rect), face, 10 * layout.scale());
        list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 230), 10 * layout.scale(), 0, 2);
      } else if (hovered && pressable) {
        list.AddRect(lo(inset(rect, -2)), hi(inset(rect, -2)), IM_COL32(255, 255, 255, 255), 10 * layout.scale(), 0, 3);
      }
      if (const RawImage* face = object.getComponent<RawImage>(); face && isMarked(face->color)) {
        // A picture button tinted to mark it (the view in use) also gets a heavy frame, not only a colour.
        list.AddRect(lo(inset(rect, -4)), hi(inset(rect, -4)), IM_COL32(255, 255, 255, 255), 12 * layout.scale(), 0,
                     4 * layout.scale());
      }
      const RawImage* face = object.getComponent<RawImage>();
      if (!face || !face->texture || face->texture->name != "GearDriveReverse")
        text(list, rect, buttonCaption(object, *button), textSize * 0.8f, IM_COL32(255, 255, 255, 255));
      if (pressable) targets_.push_back({PointerTarget::Kind::Button, rect, button});
    }

    if (TouchControl* pedal = object.getComponent<TouchControl>(); pedal && pedal->enabled())
      targets_.push_back({PointerTarget::Kind::Pedal, rect, pedal});
  });
}

}  // namespace vm
