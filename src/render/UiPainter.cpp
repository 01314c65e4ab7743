/*
 * Turns the frame's screen plan into ImGui draw commands and notes what the pointer can hit.
 * `paint` has the plan collect its elements, settles the clock and the star timer that
 * `paintPicture` reads, then walks the elements in plan order. Each element is drawn from back to
 * front: card, picture, bar, slider, button, words. Sliders, pressable buttons and pedals are
 * added to `targets_` during the same walk, so the last target is the topmost one.
 */
#include "render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "hud/TouchControl.h"
#include "platform/core/Engine.h"
#include "platform/text/TextCatalogue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/ScreenPlan.h"
#include "render/TextureCache.h"
#include "render/UiDrawing.h"
#include "render/UiFonts.h"

namespace vm {

namespace {

/// Dims the window round `hidden`, a part of it that an opaque card paints over next: those pixels, often half the
/// window, are not blended for nothing. The four bands share their edges, so no pixel is dimmed twice.
void dimAround(ImDrawList& list, const ScreenRect& window, const ScreenRect& hidden) {
  const ImU32 dim = IM_COL32(0, 0, 0, 130);
  // Clamped to the window so that a card reaching past an edge gives an empty band, not an
  // inverted one: with the window from x 0 and `hidden` from x -50, the left band runs from 0 to
  // 0.
  const ScreenRect h{std::max(hidden.x0, window.x0), std::max(hidden.y0, window.y0), std::min(hidden.x1, window.x1),
                     std::min(hidden.y1, window.y1)};
  // No part of `hidden` lies in the window, so nothing may be spared and the whole window is
  // dimmed.
  if (h.x0 >= h.x1 || h.y0 >= h.y1) {
    list.AddRectFilled(lo(window), hi(window), dim);
    return;
  }
  // Top and bottom bands take the full width, the side bands only the height between them. For a
  // 1000 by 600 window and a hidden part from (200, 100) to (800, 500), that is two bands of 1000
  // by 100 and two of 200 by 400.
  list.AddRectFilled(lo(window), {window.x1, h.y0}, dim);
  list.AddRectFilled({window.x0, h.y1}, hi(window), dim);
  list.AddRectFilled({window.x0, h.y0}, {h.x0, h.y1}, dim);
  list.AddRectFilled({h.x1, h.y0}, {window.x1, h.y1}, dim);
}

}  // namespace

UiPainter::UiPainter(const UiFonts& fonts, const TextCatalogue& words, TextureCache& textures, float textScale)
    : fonts_(fonts),
      words_(words),
      textures_(textures),
      textScale_(textScale),
      plan_(std::make_unique<ScreenPlan>(words, fonts, textScale)) {}

// Defined here because the header only forward-declares `ScreenPlan`, and `unique_ptr` needs the
// complete type to delete it.
UiPainter::~UiPainter() = default;

std::string UiPainter::say(const std::string& key) const { return words_.text(key); }

void UiPainter::text(ImDrawList& list, const ScreenRect& rect, const std::string& text, float size,
                     unsigned colour) const {
  if (text.empty()) return;
  ImFont* font = fonts_.text() ? fonts_.text() : ImGui::GetFont();
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  // Text wider than `rect` is neither wrapped nor cut: it spills equally over both sides.
  const ImVec2 at{(rect.x0 + rect.x1 - extent.x) / 2, (rect.y0 + rect.y1 - extent.y) / 2};
  const ImU32 outline = IM_COL32(0, 0, 0, 200);
  // The outline is the same text drawn five times, shifted by fixed pixel amounts that do not grow
  // with `size`. It must come before the coloured text, which would otherwise be covered.
  for (const ImVec2 d : {ImVec2{-1, 0}, ImVec2{1, 0}, ImVec2{0, -1}, ImVec2{0, 1}, ImVec2{1.5f, 1.5f}})
    list.AddText(font, size, {at.x + d.x, at.y + d.y}, outline, text.c_str());
  list.AddText(font, size, at, colour, text.c_str());
}

void UiPainter::paintWords(ImDrawList& list, const PlannedText& words, unsigned colour) const {
  // These faces carry their edge in the atlas, so each line needs one `AddText`. They are null
  // until `UiFonts::fitTo` has run, hence the fallback to ImGui's current font.
  ImFont* font = words.logo ? fonts_.logo() : fonts_.outlined();
  if (!font) font = ImGui::GetFont();
  for (const auto& [line, at] : words.lines) list.AddText(font, words.pixels, {at.x0, at.y0}, colour, line.c_str());
}

void UiPainter::paint(Engine& engine, ImDrawList& list, const CanvasLayout& layout, float pointerX, float pointerY,
                      const std::function<void()>& overDisplay) {
  targets_.clear();
  ScreenPlan& plan = *plan_;
  plan.collect(engine, layout);
  now_ = engine.time().unscaledTime();
  // Looked for before anything is drawn, so the timer starts in the frame the stars first appear:
  // `paintPicture` then sees zero seconds elapsed and fills at most one star.
  const bool winStars = std::any_of(plan.elements().begin(), plan.elements().end(), [](const PlannedElement& p) {
    const RawImage* image = p.object->getComponent<RawImage>();
    return image && image->texture && image->texture->name.rfind("WinStars", 0) == 0;
  });
  // Reset once the stars are gone, so that the next win fills them from the start; a timer already
  // running is left alone.
  if (!winStars)
    winStarsSince_ = -1;
  else if (winStarsSince_ < 0)
    winStarsSince_ = now_;
  // Looking at the last element is enough only while the plan puts alerts after the screen's own
  // elements.
  alertShown_ = !plan.elements().empty() && plan.elements().back().layer > 0;
  int layer = 0;
  for (const PlannedElement& p : plan.elements()) {
    // Runs before the first alert element; the check after the loop covers a plan without alerts.
    // Together they call `overDisplay` once a paint, provided layers do not drop back to 0 after
    // an alert.
    if (p.layer > 0 && layer == 0 && overDisplay) overDisplay();
    layer = p.layer;
    SceneObject& object = *p.object;
    const Element e{p, p.rect.contains(pointerX, pointerY), p.scale};
    if (const Panel* panel = object.getComponent<Panel>(); panel && panel->enabled()) paintCard(list, layout, e);
    if (const RawImage* image = object.getComponent<RawImage>(); image && image->enabled())
      paintPicture(list, e, *image);
    if (const Image* bar = object.getComponent<Image>(); bar && bar->enabled()) paintBar(list, e, *bar);
    if (Slider* slider = object.getComponent<Slider>(); slider && slider->enabled() && p.rectTransform)
      paintSlider(list, e, *slider);
    if (Button* button = object.getComponent<Button>(); button && button->enabled()) paintButton(list, e, *button);
    const Text* label = object.getComponent<Text>();
    for (const PlannedText& words : p.texts)
      paintWords(list, words, label ? colourOf(label->color) : IM_COL32(255, 255, 255, 255));
    if (TouchControl* pedal = object.getComponent<TouchControl>(); pedal && pedal->enabled())
      targets_.push_back({PointerTarget::Kind::Pedal, p.touch, pedal, p.layer});
  }
  if (layer == 0 && overDisplay) overDisplay();
}

void UiPainter::paintCard(ImDrawList& list, const CanvasLayout& layout, const Element& e) const {
  const float s = e.scale;
  if (!e.plan.object->parent()) {
    // A panel at the root is a screen of its own (the loading screen): it covers the window.
    const ScreenRect all = layout.window();
    list.AddRectFilledMultiColor(lo(all), hi(all), IM_COL32(24, 44, 80, 255), IM_COL32(24, 44, 80, 255),
                                 IM_COL32(8, 14, 28, 255), IM_COL32(8, 14, 28, 255));
    return;
  }
  // Only the panel the plan marks as a card is drawn; other nested panels leave no mark and do not
  // dim the window again.
  if (!e.plan.rectTransform || !e.plan.isCard) return;
  const ScreenRect& card = e.plan.rect;
  const float corner = 14 * s;
  // The card is opaque: inside its rounded corners it hides the dimmed screen whole.
  dimAround(list, layout.window(), inset(card, corner));
  list.AddRectFilled(lo(card), hi(card), IM_COL32(22, 34, 56, 255), corner);
  list.AddRectFilled(lo(card), {card.x1, card.y0 + 70 * s}, IM_COL32(38, 60, 96, 255), corner,
                     ImDrawFlags_RoundCornersTop);
  list.AddRect(lo(card), hi(card), IM_COL32(240, 240, 240, 255), corner, 0, 2);
}

void UiPainter::paintBar(ImDrawList& list, const Element& e, const Image& bar) {
  // Filled from the left, as the parking bar fills.
  const ScreenRect& rect = e.plan.rect;
  list.AddRectFilled(lo(rect), hi(rect), IM_COL32(20, 20, 20, 170), 4);
  // The share sets both the width and the right texture coordinate, so the sprite is cropped, not
  // squeezed: 0.25 of a 200 pixel bar shows the sprite's left quarter over 50 pixels.
  const float share = bar.fillAmount();
  const ScreenRect fill{rect.x0, rect.y0, rect.x0 + rect.width() * share, rect.y1};
  if (const unsigned id = bar.sprite ? textures_.textureOf(*bar.sprite) : 0)
    list.AddImage(textureId(id), lo(fill), hi(fill), {0, 0}, {share, 1}, colourOf(bar.color));
  else
    list.AddRectFilled(lo(fill), hi(fill), colourOf(bar.color), 4);
  list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 220), 4, 0, 2);
}

void UiPainter::paintSlider(ImDrawList& list, const Element& e, Slider& slider) {
  const ScreenRect& rect = e.plan.rect;
  const float span = slider.maxValue() - slider.minValue();
  // An empty or inverted range puts the knob at the left instead of dividing by zero. With a range
  // of 0 to 10, a value of 2.5 gives 0.25, which is 50 pixels along a 200 pixel track.
  const float t = span > 0 ? (slider.value() - slider.minValue()) / span : 0;
  const float cy = (rect.y0 + rect.y1) / 2;
  list.AddRectFilled({rect.x0, cy - 4}, {rect.x1, cy + 4}, IM_COL32(230, 230, 230, 220), 4);
  list.AddRectFilled({rect.x0, cy - 4}, {rect.x0 + rect.width() * t, cy + 4}, IM_COL32(60, 160, 240, 255), 4);
  list.AddCircleFilled({rect.x0 + rect.width() * t, cy}, rect.height() / 2, IM_COL32(255, 255, 255, 255));
  targets_.push_back({PointerTarget::Kind::Slider, rect, &slider, e.plan.layer});
}

void UiPainter::paintButton(ImDrawList& list, const Element& e, Button& button) {
  const ScreenRect& rect = e.plan.rect;
  const float s = e.scale;
  const bool pressable = button.pressable();
  const RawImage* face = e.plan.object->getComponent<RawImage>();
  if (!face) {
    // Being unpressable is tested first, so such a button stays grey even under the pointer.
    const ImU32 face = !pressable  ? IM_COL32(80, 80, 80, 215)
                       : e.hovered ? IM_COL32(70, 150, 240, 255)
                                   : IM_COL32(42, 100, 200, 245);
    list.AddRectFilled(lo(rect), hi(rect), face, 10 * s);
    // A lighter upper half gives the face some depth.
    list.AddRectFilled(lo(rect), {rect.x1, (rect.y0 + rect.y1) / 2}, IM_COL32(255, 255, 255, 28), 10 * s,
                       ImDrawFlags_RoundCornersTop);
    list.AddRect(lo(rect), hi(rect), IM_COL32(255, 255, 255, 230), 10 * s, 0, 2);
  } else if (e.hovered && pressable) {
    list.AddRect(lo(inset(rect, -2)), hi(inset(rect, -2)), IM_COL32(255, 255, 255, 255), 10 * s, 0, 3);
  }
  if (face && isMarked(face->color)) {
    // A picture button tinted to mark it (the view in use) also gets a heavy frame, not only a colour.
    list.AddRect(lo(inset(rect, -4)), hi(inset(rect, -4)), IM_COL32(255, 220, 80, 255), 12 * s, 0, 4 * s);
  }
  // An unpressable button is still drawn but is not a target. The target uses the plan's `touch`
  // area, whereas hovering is judged by the drawn `rect`.
  if (pressable) targets_.push_back({PointerTarget::Kind::Button, e.plan.touch, &button, e.plan.layer});
}

}  // namespace vm
