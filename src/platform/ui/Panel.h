#pragma once

#include "platform/core/Component.h"

namespace vm {

/// A UI canvas, shown or hidden as a whole. A hidden panel is not drawn and
/// its buttons cannot be pressed; its objects stay active, so their
/// components keep running (a hidden timer label still counts).
class Panel : public Component {
  VM_COMPONENT(Panel)
 public:
  explicit Panel(bool shown = true) : shown_(shown) {}

  void show() { shown_ = true; }
  void hide() { shown_ = false; }
  void setShown(bool shown) { shown_ = shown; }
  bool shown() const { return shown_; }

  /// True when `object` or one of its ancestors carries a hidden panel.
  static bool isHidden(const SceneObject& object);

  void reportState(nlohmann::json& out) const override;

 private:
  bool shown_;
};

}  // namespace vm
