#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Caption.h"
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
  /// A panel; one smaller than the canvas is a card shown over the screen (an alert).
  Panel& panel(const std::string& name, SceneObject* parent, bool shown = false,
               Vec2 size = RectTransform::kReferenceCanvas);
  Text& label(const std::string& name, SceneObject* parent, const std::string& text, Vec2 position = {});
  RawImage& image(const std::string& name, SceneObject* parent, const std::string& picture, Vec2 position = {},
                  Vec2 size = {64, 64});
  /// A button that runs `operation` of the component `componentClass` on `target`.
  Button& button(const std::string& name, SceneObject* parent, SceneObject& target, const std::string& componentClass,
                 const std::string& operation, Vec2 position = {}, nlohmann::json args = nlohmann::json::array(),
                 Vec2 size = {160, 48});
  /// Gives `object` the words of the catalogue's `key` (the player never reads an object's name).
  Caption& say(SceneObject& object, const std::string& key, Caption::Style style, const std::string& icon = {},
               std::vector<std::string> values = {});
  /// A label of the catalogue's words only, at `position` with `size`.
  SceneObject& words(const std::string& name, SceneObject* parent, const std::string& key, Caption::Style style,
                     Vec2 position, Vec2 size);

 private:
  Scene& scene_;
};

}  // namespace vm
