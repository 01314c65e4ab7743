/*
 * Turns the active scene objects into a flat, layered list of rectangles, press areas and placed
 * words for one frame. `collect` works out each object's rectangle, layer and bounds; `planWords`
 * then chooses its words and the room they go in, and `place` measures them with the font to
 * settle size, line breaks and position. When the walk is done the list is sorted by layer and the
 * press areas of neighbouring controls are trimmed. The list holds raw pointers to scene objects
 * and is rebuilt by each `collect`, so a pointer into it must not be kept past the next call.
 */
#include "render/ScreenPlan.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "hud/TouchControl.h"
#include "platform/core/Engine.h"
#include "platform/text/TextCatalogue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/UiDrawing.h"
#include "render/UiFonts.h"

namespace vm {

namespace {

/// Room left between a card's edge or a button's edge and its words, in canvas units.
constexpr float kPadUnits = 8;

/// The caption's words with "{text}" replaced by the element's own text (a clock, a score, "12/30").
std::string captionWords(const TextCatalogue& words, const Caption& caption, const Text* own) {
  std::string out = words.text(caption.key, caption.values);
  const std::string slot = "{text}";
  for (std::size_t at = out.find(slot); at != std::string::npos; at = out.find(slot))
    out.replace(at, slot.size(), own ? own->text : std::string());
  return out;
}

/// Greedy word wrap into lines no wider than `width`.
std::vector<std::string> wrapped(ImFont& font, float pixels, const std::string& words, float width) {
  // A line is closed only when the next word would make it too wide, so a single word wider than
  // `width` stays whole on its own line and overruns. Empty words give no lines at all, which
  // `place` has to allow for.
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= words.size()) {
    std::size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && font.CalcTextSizeA(pixels, FLT_MAX, 0, longer.c_str()).x > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

float widthOf(ImFont& font, float pixels, const std::string& line) {
  return font.CalcTextSizeA(pixels, FLT_MAX, 0, line.c_str()).x;
}

/// `lines` cut to the `most` first, none wider than `width`: a line cut short, or the last one kept when lines were
/// left out, ends in an ellipsis.
std::vector<std::string> cutShort(ImFont& font, float pixels, std::vector<std::string> lines, float width,
                                  std::size_t most) {
  const std::string ellipsis = "\u2026";
  const bool leftOut = lines.size() > most;
  if (leftOut) lines.resize(most);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    // The last kept line is marked even when it fits, because the sentence goes on: three lines
    // cut to two leave an ellipsis on the second whatever its width.
    if (widthOf(font, pixels, line) <= width && !(leftOut && i + 1 == lines.size())) continue;
    while (!line.empty() && (line.back() == ' ' || widthOf(font, pixels, line + ellipsis) > width)) {
      // A whole character at a time: the continuation bytes of a UTF-8 sequence go with its first byte.
      do line.pop_back();
      while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80);
    }
    // If no text fits beside it, the line ends up as the ellipsis alone.
    line += ellipsis;
  }
  return lines;
}

// Strict comparisons: rectangles that merely share an edge do not overlap, so press areas already
// split at a common middle are left alone.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// Each axis grows on its own and never shrinks: with `least` 48, a 30 by 60 button gains 9 on the
// left and right and nothing above or below.
ScreenRect touchArea(const ScreenRect& r, float least) {
  const float growX = std::max(0.0f, least - r.width()) / 2;
  const float growY = std::max(0.0f, least - r.height()) / 2;
  return {r.x0 - growX, r.y0 - growY, r.x1 + growX, r.y1 + growY};
}

// The search starts at the object itself and stops at the nearest panel, so a card belongs to its
// own layer and a card nested in another opens a layer of its own.
const SceneObject* alertOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (ScreenPlan::isAlertPanel(*o)) return o;
  return nullptr;
}

}  // namespace

bool ScreenPlan::isAlertPanel(const SceneObject& object) {
  const RectTransform* rect = object.getComponent<RectTransform>();
  if (!object.getComponent<Panel>() || !rect || !rect->parentRect()) return false;
  // A panel as large as the canvas is a screen (the menu's pages, the driving display), not a card over one.
  const Vec2 canvas = RectTransform::kReferenceCanvas;
  // One side shorter than the canvas is enough to make a card; only a panel at least canvas-sized
  // both ways counts as a screen.
  return rect->sizeDelta.x < canvas.x || rect->sizeDelta.y < canvas.y;
}

void ScreenPlan::collect(Engine& engine, const CanvasLayout& layout) {
  layout_ = layout;
  elements_.clear();
  std::vector<const SceneObject*> alerts;
  engine.walkActive([&](SceneObject& object) {
    if (Panel::isHidden(object)) return;
    PlannedElement e;
    e.object = &object;
    e.rectTransform = object.getComponent<RectTransform>();
    e.rect = e.rectTransform ? layout_.rectOf(*e.rectTransform) : layout_.fillOf(object);
    e.scale = e.rectTransform ? layout_.scaleOf(*e.rectTransform) : layout_.scale();
    // Pivot y -0.5 gives no shift and 1.5 gives twice the height, so a 100 pixel picture moves up
    // 200. This has to come before the press area is taken from the rectangle, or presses would
    // miss the drawn picture.
    if (const RawImage* image = object.getComponent<RawImage>();
        image && e.rectTransform && image->texture && image->texture->name == kGearPicture) {
      // The pivot (0.125, -0.5) or (0.125, 1.5) says which gear is engaged; both halves are drawn in one place.
      const float shift = (e.rectTransform->pivot.y + 0.5f) * e.rect.height();
      e.rect.y0 -= shift;
      e.rect.y1 -= shift;
    }
    e.touch = touchArea(e.rect, layout_.touchPixels());
    e.bounds = layout_.window();
    if (const SceneObject* alert = alertOf(object)) {
      // Layers are numbered in the order the walk first meets each alert: the first gets 1, the
      // next 2, and later elements of a known alert reuse its number. Layer 0 is left to elements
      // outside any alert.
      auto known = std::find(alerts.begin(), alerts.end(), alert);
      if (known == alerts.end()) known = alerts.insert(alerts.end(), alert);
      e.layer = static_cast<int>(known - alerts.begin()) + 1;
      e.isCard = alert == &object;
      // The card itself keeps the window as its bounds; only what lies on it is held to the card's
      // rectangle.
      if (const auto* card = alert->getComponent<RectTransform>(); card && !e.isCard) e.bounds = layout_.rectOf(*card);
    }
    planWords(e);
    elements_.push_back(std::move(e));
  });
  // The sort must be stable: within a layer the walk order is the drawing order.
  std::stable_sort(elements_.begin(), elements_.end(),
                   [](const PlannedElement& a, const PlannedElement& b) { return a.layer < b.layer; });
  // This takes pointers into `elements_`, so it can only run once the list has stopped growing and
  // moving.
  keepPressesApart();
}

void ScreenPlan::keepPressesApart() {
  std::vector<PlannedElement*> pressable;
  for (PlannedElement& e : elements_)
    if (isPressable(*e.object)) pressable.push_back(&e);
  // A press area grown past its button stops halfway to its neighbour's, so no press lands on the wrong one.
  for (std::size_t i = 0; i < pressable.size(); ++i)
    for (std::size_t j = i + 1; j < pressable.size(); ++j) {
      PlannedElement& a = *pressable[i];
      PlannedElement& b = *pressable[j];
      if (a.layer != b.layer || !overlap(a.touch, b.touch)) continue;
      auto split = [](float& aHigh, float& bLow, float aDrawnHigh, float bDrawnLow) {
        // The middle is taken between the drawn edges, not the grown ones. A button ending at 100
        // and one starting at 110 both stop at 105. As the middle lies in the gap, trimming never
        // eats into a drawn button, and min and max keep an area from growing back after an
        // earlier trim.
        const float middle = (aDrawnHigh + bDrawnLow) / 2;
        aHigh = std::min(aHigh, middle);
        bLow = std::max(bLow, middle);
      };
      // A vertical gap is looked for first, so diagonal neighbours are split by height. Buttons
      // whose drawn rectangles overlap both ways have no gap and keep their areas.
      if (a.rect.y1 <= b.rect.y0)
        split(a.touch.y1, b.touch.y0, a.rect.y1, b.rect.y0);
      else if (b.rect.y1 <= a.rect.y0)
        split(b.touch.y1, a.touch.y0, b.rect.y1, a.rect.y0);
      else if (a.rect.x1 <= b.rect.x0)
        split(a.touch.x1, b.touch.x0, a.rect.x1, b.rect.x0);
      else if (b.rect.x1 <= a.rect.x0)
        split(b.touch.x1, a.touch.x0, b.rect.x1, a.rect.x0);
    }
}

bool ScreenPlan::isPressable(const SceneObject& object) {
  const Button* button = object.getComponent<Button>();
  const TouchControl* pedal = object.getComponent<TouchControl>();
  // Either component will do, and a disabled one does not count, so a switched-off button claims
  // no space from its neighbours.
  return (button && button->enabled()) || (pedal && pedal->enabled());
}

const PlannedElement* ScreenPlan::find(const SceneObject& object) const {
  for (const PlannedElement& e : elements_)
    if (e.object == &object) return &e;
  return nullptr;
}

PlannedText ScreenPlan::place(const std::string& words, const ScreenRect& room, float units, float scale, bool wrap,
                              int align, bool cut) const {
  PlannedText out;
  out.words = words;
  out.room = room;
  out.logo = units >= UiFonts::kLogoUnits;
  ImFont& font = *(out.logo ? fonts_.logo() : fonts_.text());
  // The floor for shrinking is the size without the text scale. With 20 units, scale 1 and text
  // scale 1.5, the size starts at 30 and falls through 28.2 and about 26.5, but not below 20. A
  // text scale of 1 or less leaves nothing to shrink, so the first pass is the last.
  const float smallest = units * scale;
  float pixels = smallest * textScale_;
  std::vector<std::string> lines;
  float width = 0, height = 0;
  for (;;) {
    // Wrapping is redone at each size, since smaller letters may put more words on a line and so
    // need fewer lines.
    lines = wrap ? wrapped(font, pixels, words, room.width()) : std::vector<std::string>{words};
    width = 0;
    for (const std::string& line : lines)
      width = std::max(width, font.CalcTextSizeA(pixels, FLT_MAX, 0, line.c_str()).x);
    height = pixels * static_cast<float>(lines.size());
    // Half a pixel of slack keeps rounding in the measured widths from forcing a needless smaller
    // size.
    out.fits = width <= room.width() + 0.5f && height <= room.height() + 0.5f;
    if (out.fits || pixels <= smallest) break;
    pixels = std::max(smallest, pixels * 0.94f);
  }
  if (!out.fits && cut) {
    // Whole lines that fit the height, and at least one: a room 50 high at 16 pixels gives
    // floor(50.5 / 16) = 3.
    const auto most = static_cast<std::size_t>(std::max(1.0f, std::floor((room.height() + 0.5f) / pixels)));
    lines = cutShort(font, pixels, std::move(lines), room.width(), most);
    // The lines have changed, so extent and fit are measured again. `words` still holds the full
    // text; only `lines` is shortened.
    width = 0;
    for (const std::string& line : lines) width = std::max(width, widthOf(font, pixels, line));
    height = pixels * static_cast<float>(lines.size());
    out.fits = width <= room.width() + 0.5f && height <= room.height() + 0.5f;
  }
  out.pixels = pixels;
  // Lines are centred as a block by height whatever `align` says; a block taller than its room
  // sticks out equally above and below.
  float y = (room.y0 + room.y1 - height) / 2;
  out.at = {FLT_MAX, y, -FLT_MAX, y + height};
  for (const std::string& line : lines) {
    const float w = font.CalcTextSizeA(pixels, FLT_MAX, 0, line.c_str()).x;
    const float x = align < 0 ? room.x0 : align > 0 ? room.x1 - w : (room.x0 + room.x1 - w) / 2;
    out.lines.push_back({line, {x, y, x + w, y + pixels}});
    out.at.x0 = std::min(out.at.x0, x);
    out.at.x1 = std::max(out.at.x1, x + w);
    y += pixels;
  }
  // With no lines the extent is still inside out from its starting values, so it becomes an empty
  // rectangle at the room's corner.
  if (lines.empty()) out.at = {room.x0, room.y0, room.x0, room.y0};
  return out;
}

void ScreenPlan::planWords(PlannedElement& e) const {
  const Caption* caption = e.object->getComponent<Caption>();
  const Text* own = e.object->getComponent<Text>();
  // A disabled caption is treated as absent, so the element falls back to its own text below.
  if (caption && !caption->enabled()) caption = nullptr;
  // Words on a picture are part of it: a picture switched off (a notice the car no longer needs) says nothing.
  if (const RawImage* picture = e.object->getComponent<RawImage>(); picture && !picture->enabled()) return;
  if (own && !own->enabled()) own = nullptr;
  if (!caption) {
    if (own && !own->text.empty()) e.texts.push_back(place(own->text, e.rect, kDisplayUnits, e.scale, false, 0));
    return;
  }
  const float pad = kPadUnits * e.scale;
  // Own text appears beside a caption only where the catalogue entry has the "{text}" slot, or in
  // the Row style, which sets it separately.
  std::string words = captionWords(words_, *caption, own);
  if (const std::string icon = UiFonts::icon(caption->icon); !icon.empty())
    words = words.empty() ? icon : icon + "  " + words;
  if (words.empty()) return;
  const ScreenRect& r = e.rect;
  switch (caption->style) {
    case Caption::Style::Title: {
      // The title takes a strip 45 units high (30 times 1.5) under the card's top edge, not the
      // whole card.
      const ScreenRect top{r.x0 + pad, r.y0 + pad, r.x1 - pad, r.y0 + pad + kTitleUnits * 1.5f * e.scale};
      e.texts.push_back(place(words, top, kTitleUnits, e.scale, false, 0));
      break;
    }
    case Caption::Style::Button:
      e.texts.push_back(place(words, inset(r, pad), kLineUnits, e.scale, false, 0));
      break;
    case Caption::Style::Heading:
      e.texts.push_back(place(words, inset(r, pad / 2), kHeadingUnits, e.scale, false, 0));
      break;
    case Caption::Style::ButtonLeft:
      e.texts.push_back(
          place(words, {r.x0 + pad, r.y0, r.x0 + r.width() * 0.6f, r.y1}, kLineUnits, e.scale, false, -1));
      break;
    case Caption::Style::Row: {
      // The label gets the left 60 percent less the padding and the value the rest, right-aligned:
      // a row 200 wide splits at 120. The label is fetched afresh, so it carries neither the icon
      // nor the filled slot.
      const float split = r.x0 + r.width() * 0.6f;
      e.texts.push_back(place(words_.text(caption->key, caption->values), {r.x0, r.y0, split - pad, r.y1}, kLineUnits,
                              e.scale, false, -1));
      if (own && !own->text.empty())
        e.texts.push_back(place(own->text, {split, r.y0, r.x1, r.y1}, kLineUnits, e.scale, false, 1));
      break;
    }
    case Caption::Style::Line:
      e.texts.push_back(place(words, r, kLineUnits, e.scale, true, 0));
      break;
    case Caption::Style::Note:
      // On a button (a game's name standing in for its picture) the words keep clear of its edges, and are cut short
      // where they still run over.
      if (e.object->getComponent<Button>())
        e.texts.push_back(place(words, inset(r, pad / 2), kNoteUnits, e.scale, true, 0, true));
      else
        e.texts.push_back(place(words, r, kNoteUnits, e.scale, true, 0));
      break;
    case Caption::Style::Logo:
      e.texts.push_back(place(words, r, UiFonts::kLogoUnits, e.scale, false, 0));
      break;
  }
}

}  // namespace vm
