#pragma once

#include <string>
#include <vector>

#include "render/CanvasLayout.h"

struct ImFont;

namespace vm {

class Engine;
class RectTransform;
class SceneObject;
class TextCatalogue;
class UiFonts;

/// A run of words (with its icon) as it is set on the screen.
struct PlannedText {
  std::string words;
  /// Where the words are drawn: their measured extent, placed in `room`.
  ScreenRect at;
  /// The box the words must stay in.
  ScreenRect room;
  float pixels = 0;
  bool logo = false;
  /// True when the words fit `room` at the size they are drawn; never drawn smaller than the unscaled size.
  bool fits = true;
  /// One entry per line of wrapped words, each with its own extent.
  std::vector<std::pair<std::string, ScreenRect>> lines;
};

/// One shown UI element as it is drawn this frame: its rectangle, the layer it
/// is drawn in and the words set on it.
struct PlannedElement {
  SceneObject* object = nullptr;
  const RectTransform* rectTransform = nullptr;
  ScreenRect rect;
  /// Where a finger presses it (a button or a pedal): its rectangle grown about its middle to the touch size, short
  /// of halfway to a neighbour's.
  ScreenRect touch;
  /// Pixels per canvas unit of its words and contents (less where a card is scaled down to fit the window).
  float scale = 1;
  /// 0 for the screen and the driving display; each shown alert panel opens the next layer, drawn above.
  int layer = 0;
  /// The card of an alert panel (its own rectangle), or of the screen.
  bool isCard = false;
  /// The card this element must stay inside; the window for elements of a screen.
  ScreenRect bounds;
  std::vector<PlannedText> texts;
};

/// What the UI looks like this frame, worked out from the scene's UI state, the
/// catalogue and the font's metrics alone: every shown element in drawing order
/// (the screen first, then each alert above it), with its words placed. The
/// painter draws it; the layout check reads it without drawing a pixel.
class ScreenPlan {
 public:
  /// Canvas units of each kind of text, before the text scale.
  static constexpr float kLineUnits = 20;
  static constexpr float kTitleUnits = 30;
  static constexpr float kHeadingUnits = 24;
  static constexpr float kNoteUnits = 16;
  static constexpr float kDisplayUnits = 26;
  /// The picture that holds both gears of the drive/reverse button; its pivot shifts its rectangle, not the drawing.
  static constexpr const char* kGearPicture = "GearDriveReverse";

  ScreenPlan(const TextCatalogue& words, const UiFonts& fonts, float textScale)
      : words_(words), fonts_(fonts), textScale_(textScale) {}

  /// Plans every shown element of the engine's loaded scenes on `layout`, reusing the last frame's storage.
  void collect(Engine& engine, const CanvasLayout& layout);
  const std::vector<PlannedElement>& elements() const { return elements_; }
  /// The plan's element of `object`, or null when it is not shown.
  const PlannedElement* find(const SceneObject& object) const;
  /// Words of `units` (at `scale` pixels per unit) placed in `room` as the plan places them: centred, shrunk to fit
  /// down to the unscaled size, then, when `cut`, cut short with an ellipsis.
  PlannedText place(const std::string& words, const ScreenRect& room, float units, float scale, bool wrap, int align,
                    bool cut = false) const;

  /// True when a shown alert is an element's panel or one of its ancestors'.
  static bool isAlertPanel(const SceneObject& object);
  /// A button or a pedal that is switched on: something a finger presses.
  static bool isPressable(const SceneObject& object);

 private:
  void planWords(PlannedElement& e) const;
  void keepPressesApart();

  CanvasLayout layout_{0, 0};
  const TextCatalogue& words_;
  const UiFonts& fonts_;
  float textScale_;
  std::vector<PlannedElement> elements_;
};

}  // namespace vm
