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
#include "render/UiDrawing.h"
#include "hud/TouchControl.h"

namespace vm {

namespace {

/// Canvas units of the game's text: 22 units read as about 26 pixels at 1280 x 720.
constexpr float kTextUnits = 22;

/// A tint other than white marks a picture button as chosen.
bool isMarked(Color c) { return c.r < 0.9f || c.g < 0.9f || c.b < 0.9f; }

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
  engine.walkActive([&](SceneObject& object) {
    if (Panel::isHidden(object)) return;
    const RectTransform* rectTransform = object.getComponent<RectTransform>();
    // An element without a rectangle of its own fills its parent's, or the canvas.
    const ScreenRect rect = rectTransform ? layout.rectOf(*rectTransform) : layout.fillOf(object);
    const Element e{object, rectTransform, rect, rect.contains(pointerX, pointerY), kTextUnits * layout.scale()};
    if (const Panel* panel = object.getComponent<Panel>(); panel && panel->enabled()) paintPanel(list, layout, e);
    if (const RawImage* image = object.getComponent<RawImage>(); image && image->enabled())
      paintPicture(list, layout, e, *image);
    if (const Image* bar = object.getComponent<Image>(); bar && bar->enabled()) paintBar(list, e, *bar);
    if (Slider* slider = object.getComponent<Slider>(); slider && slider->enabled() && rectTransform)
      paintSlider(list, e, *slider);
    if (const Text* label = object.getComponent<Text>(); label && label->enabled())
      text(list, rect, label->text, e.textSize, colourOf(label->color));
    if (Button* button = object.getComponent<Button>(); button && button->enabled())
      paintButton(list, layout, e, *button);
    if (TouchControl* pedal = object.getComponent<TouchControl>(); pedal && pedal->enabled())
      targets_.push_back({PointerTarget::Kind::Pedal, rect, pedal});
  });
}

void UiPainter::paintPanel(ImDrawList& list, const CanvasLayout& layout, const Element& e) const {
  if (!e.rectTransform) {
    // A lone panel laid out on no rectangle is a screen of its own (the loading screen): it covers the window.
    if (e.object.parent()) return;
    const ScreenRect all = layout.window();
    list.AddRectFilledMultiColor(lo(all), hi(all), IM_COL32(24, 44, 80, 255), IM_COL32(24, 44, 80, 255),
                                 IM_COL32(8, 14, 28, 255), IM_COL32(8, 14, 28, 255));
    return;
  }
  if (!isAlert(e.object)) return;
  list.AddRectFilled(lo(layout.window()), hi(layout.window()), IM_COL32(0, 0, 0, 120));
  const float cx = (e.rect.x0 + e.rect.x1) / 2, cy = (e.rect.y0 + e.rect.y1) / 2;
  const float hw = 340 * layout.scale(), hh = 270 * layout.scale();
  const ScreenRect card{cx - hw, cy - hh, cx + hw, cy + hh};
  list.AddRectFilled(lo(card), hi(card), IM_COL32(28, 40, 60, 235), 14 * layout.scale());
  list.AddRect(lo(card), hi(card), IM_COL32(240, 240, 240, 255), 14 * layout.scale(), 0, 2);
  std::string title = captionOf(e.object.name());
  if (title.size() > 6 && title.compare(title.size() - 6, 6, " Alert") == 0) title.erase(title.size() - 6);
  text(list, {card.x0, card.y0 + 8, card.x1, card.y0 + 8 + e.textSize * 1.6f}, title, e.textSize * 1.35f,
       IM_COL32(255, 255, 255, 255));
}

void UiPainter::paintBar(ImDrawList& list, const Element& e, const Image& bar) {
  // Filled from the left, as the parking bar fills.
  const ScreenRect& rect = e.rect;
  list.AddRectFilled(lo(rect), hi(rect), IM_COL32(20, 20, 20, 170), 4);
  const float share = bar.fillAmount();
  const ScreenRect fill{rect.x0, rect.y0, rect.x0 + rect.width() * share, rect.y1};
  if (const unsigned id = bar.sprite ? textures_.textureOf(*bar.sprite) : 0)
    list.AddImage(textureId(id), lo(fill), hi(fill), {0, 0}, {share, 1}, colourOf(bar.color));
  else
    list.AddRectFilled(lo(fill), hi(fill), colourOf(bar.color), 4);
  list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 220), 4, 0, 2);
}

void UiPainter::paintSlider(ImDrawList& list, const Element& e, Slider& slider) {
  const ScreenRect& rect = e.rect;
  const float span = slider.maxValue() - slider.minValue();
  const float t = span > 0 ? (slider.value() - slider.minValue()) / span : 0;
  const float cy = (rect.y0 + rect.y1) / 2;
  list.AddRectFilled({rect.x0, cy - 4}, {rect.x1, cy + 4}, IM_COL32(230, 230, 230, 220), 4);
  list.AddRectFilled({rect.x0, cy - 4}, {rect.x0 + rect.width() * t, cy + 4}, IM_COL32(60, 160, 240, 255), 4);
  list.AddCircleFilled({rect.x0 + rect.width() * t, cy}, rect.height() / 2, IM_COL32(255, 255, 255, 255));
  targets_.push_back({PointerTarget::Kind::Slider, rect, &slider});
}

void UiPainter::paintButton(ImDrawList& list, const CanvasLayout& layout, const Element& e, Button& button) {
  const ScreenRect& rect = e.rect;
  const bool pressable = button.pressable();
  const RawImage* face = e.object.getComponent<RawImage>();
  if (!face) {
    const ImU32 colour = !pressable  ? IM_COL32(90, 90, 90, 200)
                         : e.hovered ? IM_COL32(70, 140, 230, 255)
                                     : IM_COL32(40, 100, 200, 240);
    list.AddRectFilled(lo(rect), hi(rect), colour, 10 * layout.scale());
    list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 230), 10 * layout.scale(), 0, 2);
  } else if (e.hovered && pressable) {
    list.AddRect(lo(inset(rect, -2)), hi(inset(rect, -2)), IM_COL32(255, 255, 255, 255), 10 * layout.scale(), 0, 3);
  }
  if (face && isMarked(face->color)) {
    // A picture button tinted to mark it (the view in use) also gets a heavy frame, not only a colour.
    list.AddRect(lo(inset(rect, -4)), hi(inset(rect, -4)), IM_COL32(255, 255, 255, 255), 12 * layout.scale(), 0,
                 4 * layout.scale());
  }
  if (!face || !face->texture || face->texture->name != kGearPicture)
    text(list, rect, buttonCaption(e.object, button), e.textSize * 0.8f, IM_COL32(255, 255, 255, 255));
  if (pressable) targets_.push_back({PointerTarget::Kind::Button, rect, &button});
}

}  // namespace vm
