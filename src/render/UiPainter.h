#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "render/CanvasLayout.h"

struct ImDrawList;
struct ImFont;

namespace vm {

class Button;
class Component;
class Engine;
class Image;
class RawImage;
class SceneObject;
class Slider;
class TextureCache;

/// Something on the screen the pointer can act on, as last drawn.
struct PointerTarget {
  enum class Kind { Button, Slider, Pedal };
  Kind kind = Kind::Button;
  ScreenRect rect;
  Ref<Component> component;
};

/// Draws the UI state of the loaded scenes with ImGui's draw lists, in scene
/// order: panels (a shown alert gets a dimmed backdrop and a card), labels,
/// pictures and posters, fill bars, sliders, buttons and the on-screen pedals.
/// A hidden panel hides everything below it. What it drew that the pointer can
/// use is kept for the next pointer event.
class UiPainter {
 public:
  UiPainter(ImFont* font, TextureCache& textures) : font_(font), textures_(textures) {}

  void paint(Engine& engine, ImDrawList& list, const CanvasLayout& layout, float pointerX, float pointerY);
  /// Topmost last, as drawn.
  const std::vector<PointerTarget>& targets() const { return targets_; }
  /// Text in the game's font at `size` pixels, centred in `rect`, with a dark outline so it reads on any background.
  void text(ImDrawList& list, const ScreenRect& rect, const std::string& text, float size, unsigned colour) const;

  /// The picture that holds both gears of the drive/reverse button.
  static constexpr const char* kGearPicture = "GearDriveReverse";

 private:
  /// One UI object as it is drawn this frame.
  struct Element {
    SceneObject& object;
    const RectTransform* rectTransform;
    ScreenRect rect;
    bool hovered;
    /// Pixels of the game's text at this window size.
    float textSize;
  };
  void paintPanel(ImDrawList& list, const CanvasLayout& layout, const Element& e) const;
  void paintPicture(ImDrawList& list, const CanvasLayout& layout, const Element& e, const RawImage& image);
  void paintBar(ImDrawList& list, const Element& e, const Image& bar);
  void paintSlider(ImDrawList& list, const Element& e, Slider& slider);
  void paintButton(ImDrawList& list, const CanvasLayout& layout, const Element& e, Button& button);

  ImFont* font_;
  TextureCache& textures_;
  std::vector<PointerTarget> targets_;
};

/// A readable caption from an object's name: "ResumeRewindButton" reads "Resume Rewind".
std::string captionOf(const std::string& objectName);

}  // namespace vm
