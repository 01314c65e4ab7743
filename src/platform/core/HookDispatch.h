#pragma once

#include <string>

#include <exception>
#include <memory>
#include <vector>

#include "platform/core/FrameProfiler.h"

namespace vm {

class Component;
class Engine;

/// Calls the components' hooks in the engine's order and keeps a failing hook
/// from taking the frame down: Awake and OnEnable as a component becomes active,
/// Start once before its first frame, then Update and LateUpdate every frame over
/// lists rebuilt after the hierarchy changed.
class HookDispatch {
 public:
  /// Logs to `engine`'s log and walks its active objects.
  explicit HookDispatch(Engine& engine) : engine_(engine) {}

  /// Runs `hook` (the hook named `hookName` of `component`). An exception it
  /// throws stays here: it is logged with the class and object name and the
  /// component is disabled, and the frame goes on.
  template <class Hook>
  void run(Component& component, const char* hookName, Hook&& hook) {
    try {
      hook();
    } catch (...) {
      fault(component, hookName, std::current_exception());
    }
  }

  /// A component became active: Awake the first time, then OnEnable when it is
  /// enabled, and Start queued for the next `startPending` when it has not run.
  void activated(Component& component);
  /// Runs the queued Start hooks of the components still active and enabled.
  void startPending();
  /// Runs Update of every started, active and enabled component.
  void update();
  /// Runs LateUpdate of every started, active and enabled component.
  void lateUpdate();
  /// The update lists are stale: rebuilt before the next Update or LateUpdate.
  void hierarchyChanged() { dirty_ = true; }

  /// A fault of game code: `component` threw `error` from `way` (a hook's name, or
  /// "routine NAME", "operation NAME", "delayed call NAME"). It is logged with the
  /// class and the object, and the component is disabled; the frame goes on.
  void fault(Component& component, const std::string& way, std::exception_ptr error);

  /// Time spent in each class's Update and LateUpdate, while switched on.
  FrameProfiler& profiler() { return profiler_; }
  const FrameProfiler& profiler() const { return profiler_; }

 private:
  void dispatch(const std::vector<Component*>& list, void (Component::*hook)(), const char* hookName);
  void rebuildIfDirty();

  Engine& engine_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<Component*> updateList_;
  std::vector<Component*> lateUpdateList_;
  bool dirty_ = true;
  FrameProfiler profiler_;
};

}  // namespace vm
