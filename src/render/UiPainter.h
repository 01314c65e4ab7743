#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "render/CanvasLayout.h"

struct ImDrawList;

namespace vm {

class Button;
class Engine;
class Image;
class RawImage;
class Slider;
class TextCatalogue;
class TextureCache;
class UiFonts;
class ScreenPlan;
struct PlannedElement;
struct PlannedText;

/// Something on the screen the pointer can act on, as last drawn.
struct PointerTarget {
  enum class Kind { Button, Slider, Pedal };
  Kind kind = Kind::Button;
  ScreenRect rect;
  Ref<Component> component;
  /// 0 for the screen and the driving display, above it for alerts.
  int layer = 0;
};

/// Draws the UI state of the loaded scenes with ImGui's draw lists, as the
/// screen plan lays it out: the screen and the driving display first, then
/// each shown alert above a dimmed backdrop, on its card. Words come from the
/// text catalogue, never from an object's name. What it drew that the pointer
/// can use is kept for the next pointer event.
class UiPainter {
 public:
  UiPainter(const UiFonts& fonts, const TextCatalogue& words, TextureCache& textures, float textScale = 1);
  ~UiPainter();

  /// Paints the UI; `overDisplay` draws what lies above the driving display and below the alerts (the steering).
  void paint(Engine& engine, ImDrawList& list, const CanvasLayout& layout, float pointerX, float pointerY,
             const std::function<void()>& overDisplay = {});
  /// Topmost last, as drawn.
  const std::vector<PointerTarget>& targets() const { return targets_; }
  /// True when the last paint showed an alert over the screen.
  bool alertShown() const { return alertShown_; }
  /// Text in the game's font at `size` pixels, centred in `rect`, with a dark outline so it reads on any background.
  void text(ImDrawList& list, const ScreenRect& rect, const std::string& text, float size, unsigned colour) const;
  /// The catalogue's words for `key`.
  std::string say(const std::string& key) const;
  const UiFonts& fonts() const { return fonts_; }
  float textScale() const { return textScale_; }

 private:
  struct Element {
    const PlannedElement& plan;
    bool hovered;
    float scale;
  };
  void paintCard(ImDrawList& list, const CanvasLayout& layout, const Element& e) const;
  void paintPicture(ImDrawList& list, const Element& e, const RawImage& image);
  void paintBar(ImDrawList& list, const Element& e, const Image& bar);
  void paintSlider(ImDrawList& list, const Element& e, Slider& slider);
  void paintButton(ImDrawList& list, const Element& e, Button& button);
  void paintWords(ImDrawList& list, const PlannedText& words, unsigned colour) const;

  const UiFonts& fonts_;
  const TextCatalogue& words_;
  TextureCache& textures_;
  float textScale_;
  std::vector<PointerTarget> targets_;
  bool alertShown_ = false;
  /// Unscaled game time at which the win panel's stars were first drawn, negative while none are: they fill in
  /// one by one from then.
  double winStarsSince_ = -1;
  double now_ = 0;
  /// Kept from frame to frame so that its storage is reused.
  std::unique_ptr<ScreenPlan> plan_;
};

}  // namespace vm
