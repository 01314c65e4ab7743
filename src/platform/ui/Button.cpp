/*
 * Turns a press into calls by name on a component of another object. pressable checks the chain
 * from the button to that component, and press repeats those checks before it runs the bound call
 * and the further ones. The component is found by class name on each press, so the button stores
 * no pointer to it.
 */
#include "platform/ui/Button.h"

#include "platform/core/Describe.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Panel.h"

namespace vm {

VM_DEFINE_COMPONENT(Button)

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable)
      .field("target", &Button::target)
      .field("component", &Button::component)
      .field("operation", &Button::operation)
      .property("arguments", [](const Button& b) { return b.arguments().dump(); })
      .property("also", [](const Button& b) {
        nlohmann::json calls = nlohmann::json::array();
        for (const Call& c : b.furtherCalls_) calls.push_back({c.operation, c.arguments});
        return calls.dump();
      });
  // Pressing is not a described operation: it reports why it failed, which only the click op and the UI read.
}

void Button::bind(SceneObject& targetObject, std::string componentClass, std::string operationName,
                  nlohmann::json arguments) {
  target = &targetObject;
  component = std::move(componentClass);
  operation = std::move(operationName);
  arguments_ = std::move(arguments);
  // Binding anew drops the further calls, so alsoCall has to come after bind.
  furtherCalls_.clear();
}

void Button::alsoCall(std::string operationName, nlohmann::json arguments) {
  furtherCalls_.push_back({std::move(operationName), std::move(arguments)});
}

namespace {

// Returns false in every case, so a failed check can store its reason and return in one statement;
// a null `error` just drops the message.
bool refuse(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

// The first failing check gives the reason. The target test must stay ahead of the component
// lookup, which goes through the target.
bool Button::pressable(std::string* why) const {
  const std::string& name = object().name();
  if (!isActiveAndEnabled()) return refuse(why, "button '" + name + "' is not active");
  if (!interactable) return refuse(why, "button '" + name + "' is not interactable");
  if (Panel::isHidden(object())) return refuse(why, "button '" + name + "' is on a hidden panel");
  if (operation.empty()) return refuse(why, "button '" + name + "' is bound to nothing");
  if (!target) return refuse(why, "the object bound to button '" + name + "' is gone");
  if (!target->componentNamed(component))
    return refuse(why, "'" + target->name() + "' bound to button '" + name + "' has no " + component);
  return true;
}

bool Button::press(std::string* error) {
  if (!pressable(error)) return false;
  // Dereferenced without a test because pressable has just found this component.
  Component& bound = *target->componentNamed(component);
  bool allRan = bound.call(operation, arguments_, error);
  for (const Call& further : furtherCalls_) {
    // Each further call writes to its own string, so `error` keeps the first failure: if the
    // second and third calls fail, the second one's message is reported.
    std::string furtherError;
    if (!bound.call(further.operation, further.arguments, &furtherError) && allRan) {
      allRan = false;
      if (error) *error = std::move(furtherError);
    }
  }
  return allRan;
}

void Button::reportState(nlohmann::json& out) const {
  out["interactable"] = interactable;
  out["pressable"] = pressable();
}

}  // namespace vm
