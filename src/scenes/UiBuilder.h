#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/RectTransform.h"

namespace vm {

class Button;
class Panel;
class RawImage;
class Scene;
class SceneObject;
class Text;

/// Small helpers that build UI objects on the 1032 x 600 reference canvas.
class UiBuilder {
 public:
  explicit UiBuilder(Scene& scene) : scene_(scene) {}

  /// An object with a rectangle of `size` at `position` (from the parent's centre).
  SceneObject& element(const std::string& name, SceneObject* parent, Vec2 position = {}, Vec2 size = {100, 40});
  Panel& panel(const std::string& name, SceneObject* parent, bool shown = false);
  Text& label(const std::string& name, SceneObject* parent, const std::string& text, Vec2 position = {});
  RawImage& image(const std::string& name, SceneObject* parent, const std::string& picture, Vec2 position = {},
                  Vec2 size = {64, 64});
  /// A button that runs `operation` of the component `componentClass` on `target`.
  Button& button(const std::string& name, SceneObject* parent, SceneObject& target, const std::string& componentClass,
                 const std::string& operation, Vec2 position = {}, nlohmann::json args = nlohmann::json::array());

 private:
  Scene& scene_;
};

}  // namespace vm
