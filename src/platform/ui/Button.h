#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class SceneObject;

/// A UI button bound to one operation by name: the operation `operation` of
/// the component of class `component` on the object `target`, with fixed
/// arguments, and optionally further operations of that component run after it
/// (a button with several listeners). Pressing it runs them exactly as calls by
/// name do; the desktop UI and the automation protocol's click both press it.
class Button : public Component {
  VM_COMPONENT(Button)
 public:
  /// A button that is not interactable cannot be pressed.
  bool interactable = true;
  /// The object that carries the component to call.
  Ref<SceneObject> target;
  /// Class name of the component to call on `target`.
  std::string component;
  /// Name of the described operation to run.
  std::string operation;

  /// Binds the button; `arguments` is a JSON array of the operation's arguments.
  void bind(SceneObject& targetObject, std::string componentClass, std::string operationName,
            nlohmann::json arguments = nlohmann::json::array());
  const nlohmann::json& arguments() const { return arguments_; }
  /// Adds an operation of the bound component that a press runs after the bound one.
  void alsoCall(std::string operationName, nlohmann::json arguments = nlohmann::json::array());

  /// Runs the bound operation, then each further one. False, with `error` set,
  /// when the button cannot be pressed (inactive, not interactable, on a hidden
  /// panel) or the binding does not lead to a live component with an operation;
  /// a further operation runs even when one before it failed.
  bool press(std::string* error = nullptr);
  /// Whether a press would reach the operation (not whether the operation succeeds).
  bool pressable(std::string* why = nullptr) const;

  void reportState(nlohmann::json& out) const override;

 private:
  struct Call {
    std::string operation;
    nlohmann::json arguments;
  };

  nlohmann::json arguments_ = nlohmann::json::array();
  std::vector<Call> furtherCalls_;
};

}  // namespace vm
