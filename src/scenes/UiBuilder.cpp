/*
 * Builds UI objects in one scene. element() creates the object and its rectangle, and panel(),
 * label(), image(), button() and words() all start from it and then attach one component. say()
 * stands apart: it creates no object but adds a Caption to one the caller already has, and words()
 * uses it for that step. The builder stores nothing but the scene reference, so the calls share no
 * state beyond the scene.
 */
#include "scenes/UiBuilder.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vm {

SceneObject& UiBuilder::element(const std::string& name, SceneObject* parent, Vec2 position, Vec2 size) {
  SceneObject& o = scene_.createObject(name, parent);
  RectTransform& rect = o.addComponent<RectTransform>();
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

Panel& UiBuilder::panel(const std::string& name, SceneObject* parent, bool shown, Vec2 size) {
  SceneObject& o = element(name, parent, {}, size);
  return o.addComponent<Panel>(shown);
}

Text& UiBuilder::label(const std::string& name, SceneObject* parent, const std::string& text, Vec2 position) {
  // The size is fixed at 200 x 40, not element()'s default of 100 x 40; a caller who needs another
  // size must change the rectangle afterwards.
  Text& t = element(name, parent, position, {200, 40}).addComponent<Text>();
  t.text = text;
  return t;
}

RawImage& UiBuilder::image(const std::string& name, SceneObject* parent, const std::string& picture, Vec2 position,
                           Vec2 size) {
  RawImage& i = element(name, parent, position, size).addComponent<RawImage>();
  // The texture takes its pixel size from the rectangle with fractions cut off, so a size of 64.5
  // x 64 gives 64 x 64.
  i.texture = Texture{picture, static_cast<int>(size.x), static_cast<int>(size.y), nullptr};
  return i;
}

Button& UiBuilder::button(const std::string& name, SceneObject* parent, SceneObject& target,
                          const std::string& componentClass, const std::string& operation, Vec2 position,
                          nlohmann::json args, Vec2 size) {
  SceneObject& o = element(name, parent, position, size);
  Button& b = o.addComponent<Button>();
  b.bind(target, componentClass, operation, std::move(args));
  return b;
}

}  // namespace vm

namespace vm {

Caption& UiBuilder::say(SceneObject& object, const std::string& key, Caption::Style style, const std::string& icon,
                        std::vector<std::string> values) {
  Caption& c = object.addComponent<Caption>();
  c.key = key;
  c.style = style;
  c.icon = icon;
  c.values = std::move(values);
  return c;
}

SceneObject& UiBuilder::words(const std::string& name, SceneObject* parent, const std::string& key,
                              Caption::Style style, Vec2 position, Vec2 size) {
  SceneObject& o = element(name, parent, position, size);
  // No icon or values are passed; a caller who needs them uses element() and say() directly.
  say(o, key, style);
  return o;
}

}  // namespace vm
