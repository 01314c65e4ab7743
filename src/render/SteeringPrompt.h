#pragma once

#include "render/OnScreenSteering.h"

namespace vm {

class CanvasLayout;
class Engine;
class UiPainter;

/// The first time the game runs it asks which on-screen steering the player
/// wants ("Arrow", "Steer" or "Tilt"); the answer is the menu's controller
/// choice, stored as the menu stores it. It also reads that choice back for
/// the play scene.
class SteeringPrompt {
 public:
  /// Saved-state key that marks the question as answered (desktop only).
  static constexpr const char* kAnsweredKey = "SteeringPromptAnswered";

  explicit SteeringPrompt(bool enabled) : enabled_(enabled) {}

  /// Draws the question while it is open (inside an ImGui frame).
  void show(Engine& engine, const UiPainter& words, const CanvasLayout& layout);
  bool showing() const { return showing_; }
  /// The steering the player chose.
  OnScreenSteering::Style style(Engine& engine);
  /// Stores the choice `style` as the menu does: through its operation when the menu is loaded.
  static void choose(Engine& engine, OnScreenSteering::Style style);

 private:
  bool enabled_;
  bool showing_ = false;
  int framesToRead_ = 0;
  OnScreenSteering::Style style_ = OnScreenSteering::Style::Arrow;
};

}  // namespace vm
