/*
 * Implements the part of a component that depends on its object and engine: its active state,
 * enabling, routines, delayed calls and operations called by name. Routine and delayed-call
 * requests are passed to the engine's scheduler with the component as their owner. Calls by name
 * go through the type description, and failures inside them are turned into outcomes instead of
 * escaping to the caller.
 */
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace vm {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !isDestroyed() && object_->activeInHierarchy(); }

// A component not attached to an object counts as destroyed, which also keeps isActiveAndEnabled
// from following a null object.
bool Component::isDestroyed() const { return destroyed_ || !object_ || object_->isDestroyed(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  Engine& e = engine();
  // Hooks run only for a component that has awoken on an active object; otherwise just the flag
  // changes.
  const bool live = awoken_ && !isDestroyed() && object_->activeInHierarchy();
  // Runs before the flag changes, so OnDisable still sees the component as enabled.
  if (!enabled && live) e.runHook(*this, "OnDisable", [this] { OnDisable(); });
  enabled_ = enabled;
  e.hierarchyChanged();
  // componentActivated runs OnEnable (and queues Start when it has not run yet).
  if (enabled && live) e.componentActivated(*this);
}

void Component::startRoutine(std::string name, Routine routine) {
  if (!object_->activeInHierarchy() || isDestroyed()) {
    engine().log().warning("routine " + name + " of " + className() + " not started: its object " + object_->name() +
                           " is inactive");
    return;
  }
  engine().routines().start(*this, std::move(name), std::move(routine));
}

bool Component::startRoutine(const std::string& name) {
  const OperationInfo* op = type().operation(name);
  if (!op || !op->isRoutine) return false;
  // The described operation is called with no arguments and is what starts the routine. True means
  // that it was found and called.
  op->call(*this, nlohmann::json::array());
  return true;
}

void Component::stopRoutine(const std::string& name) { engine().routines().stop(*this, name); }
void Component::stopAllRoutines() { engine().routines().stopAll(*this); }
std::size_t Component::runningRoutines(const std::string& name) const { return engine().routines().count(*this, name); }

void Component::invoke(const std::string& operation, double delaySeconds) {
  engine().routines().invoke(*this, operation, delaySeconds);
}
void Component::cancelInvoke(const std::string& operation) { engine().routines().cancelInvoke(*this, operation); }
bool Component::isInvoking(const std::string& operation) const {
  return engine().routines().isInvoking(*this, operation);
}

bool Component::call(const std::string& operation, const nlohmann::json& args, std::string* error) {
  return callReachedBy("operation", operation, args, error) == CallOutcome::Ran;
}

// Argument errors are caught first and leave the component in service, while anything else thrown
// is reported to the engine as its fault.
CallOutcome Component::callReachedBy(const char* way, const std::string& operation, const nlohmann::json& args,
                                     std::string* error) {
  const OperationInfo* op = type().operation(operation);
  if (!op) {
    if (error) *error = className() + " has no operation " + operation;
    return CallOutcome::NoSuchOperation;
  }
  // With the way "operation" and the name Open, a failure in class Door reads "operation Open of
  // Door failed: " and the reason.
  const std::string reached = std::string(way) + " " + operation;
  try {
    op->call(*this, args);
  } catch (const DescribeError& ex) {
    if (error) *error = ex.what();
    return CallOutcome::BadArguments;
  } catch (const std::exception& ex) {
    if (error) *error = reached + " of " + className() + " failed: " + ex.what();
    // The exception must be captured inside the handler, while it is still current.
    engine().componentFault(*this, reached, std::current_exception());
    return CallOutcome::Faulted;
  } catch (...) {
    if (error) *error = reached + " of " + className() + " failed";
    engine().componentFault(*this, reached, std::current_exception());
    return CallOutcome::Faulted;
  }
  return CallOutcome::Ran;
}

bool Component::call(const std::string& operation) { return call(operation, nlohmann::json::array()); }

}  // namespace vm
