/*
 * Drives component hooks: activation runs Awake and OnEnable and queues Start, startPending
 * empties that queue, and update and lateUpdate walk cached lists, passing over components whose
 * Start has not been called. Hooks go through run, which hands an exception to fault, so one
 * failing component does not stop the others. A shared dirty flag makes the next update or
 * lateUpdate rebuild both lists.
 */
#include "platform/core/HookDispatch.h"

#include <chrono>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace vm {

void HookDispatch::activated(Component& c) {
  if (c.isDestroyed()) return;
  if (!c.awoken_) {
    // Set before the hook runs, so an activation nested inside Awake cannot call it again.
    c.awoken_ = true;
    run(c, "Awake", [&] { c.Awake(); });
    // Awake may destroy the component or deactivate its object, and OnEnable must not follow then.
    if (c.isDestroyed() || !c.object_->activeInHierarchy()) return;
  }
  if (!c.enabled_) return;
  run(c, "OnEnable", [&] { c.OnEnable(); });
  // OnEnable may have switched the component off, by itself or through a fault; Start is then not
  // queued.
  if (!c.enabled_) return;
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(c.weak_from_this());
  }
}

void HookDispatch::startPending() {
  // Taken out first, so a Start queued by one of these hooks waits for the next call and does not
  // disturb this loop.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& weak : pending) {
    auto c = weak.lock();
    if (!c) continue;
    // Cleared even if Start is skipped below, so that a later activation can queue it again.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    run(*c, "Start", [&] { c->Start(); });
  }
}

void HookDispatch::update() {
  rebuildIfDirty();
  dispatch(updateList_, &Component::Update, "Update");
}

void HookDispatch::lateUpdate() {
  rebuildIfDirty();
  dispatch(lateUpdateList_, &Component::LateUpdate, "LateUpdate");
}

void HookDispatch::fault(Component& c, const std::string& way, std::exception_ptr error) {
  std::string reason = "an exception that is not a std::exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    reason = ex.what();
  } catch (...) {
  }
  const std::string& hook = way;
  engine_.log().error(hook + " of " + c.className() + " on " + c.object().name() + " failed: " + reason +
                      "; the component is disabled");
  // A failing OnDisable is on its way out already. A component whose Awake or
  // OnEnable failed never became enabled, so it gets no OnDisable either.
  if (hook == "OnDisable" || !c.enabled_) return;
  if (hook == "Awake" || hook == "OnEnable") {
    c.enabled_ = false;
    dirty_ = true;
    return;
  }
  c.setEnabled(false);
}

void HookDispatch::dispatch(const std::vector<Component*>& list, void (Component::*hook)(), const char* hookName) {
  // Index loop: components added meanwhile join at the next rebuild, and the
  // list's pointers stay valid until the engine removes destroyed components.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    if (!profiler_.on()) {
      run(*c, hookName, [&] { (c->*hook)(); });
      continue;
    }
    const auto begin = std::chrono::steady_clock::now();
    run(*c, hookName, [&] { (c->*hook)(); });
    // Also reached after a failing hook, because run keeps the exception.
    profiler_.record(c->className(), std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
}

void HookDispatch::rebuildIfDirty() {
  if (!dirty_) return;
  updateList_.clear();
  lateUpdateList_.clear();
  engine_.walkActive([&](SceneObject& o) {
    // Disabled components are listed too; dispatch tests their state at each call.
    for (const auto& c : o.components()) {
      if (c->type().hasUpdate) updateList_.push_back(c.get());
      if (c->type().hasLateUpdate) lateUpdateList_.push_back(c.get());
    }
  });
  dirty_ = false;
}

}  // namespace vm
