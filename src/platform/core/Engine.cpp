#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/settings/Settings.h"
#include "platform/services/RewardedVideoSimulator.h"

namespace vm {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      routines_(time_, log_),
      services_(std::move(config_.services)),
      random_(config_.seed) {
  if (config_.assetsDir.empty()) config_.assetsDir = defaultAssetsDir();
  if (!services_.prefs) services_.prefs = SqlitePrefsStore::openInMemory();
  auto guarded = std::make_unique<ResilientPrefsStore>(std::move(services_.prefs),
                                                       [this](const std::string& warning) { log_.warning(warning); });
  prefs_ = guarded.get();
  services_.prefs = std::move(guarded);
  if (!services_.links) services_.links = std::make_unique<RecordingLinkOpener>();
  if (!services_.clock) services_.clock = std::make_unique<SystemClock>();
  if (!services_.analytics) services_.analytics = std::make_unique<JsonLinesAnalyticsService>();
  if (!services_.ads) services_.ads = std::make_unique<RewardedVideoSimulator>();
  services_.analytics->setWarningSink([this](const std::string& warning) { log_.warning(warning); });
  if (!services_.web) services_.web = std::make_unique<WebClient>();
  services_.web->setMainThread([this](std::function<void()> work) { mainThread_.post(std::move(work)); });
  physics_ = std::make_unique<PhysicsWorld>(*this, config_.fixedStep);
  lasting_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

Engine::~Engine() {
  // Everything goes through OnDisable while the services still exist.
  unloadScenes();
  lasting_->walk([&](SceneObject& o) { markDestroyed(o); });
  for (const auto& root : lasting_->roots()) destroyedObjects_.push_back(root);
  flushDestroyed();
  lasting_.reset();
  physics_.reset();
  services_.web.reset();  // joins the web worker: no thread outlives the engine
  prefs_->finish();
}

// --- the frame loop -----------------------------------------------------------

void Engine::tick(double unscaledSeconds) {
  if (config_.realTime) waitForWallClock();
  input_.beginFrame();  // 1. input snapshot and work from other threads
  mainThread_.drain();
  prefs_->retryIfDue();
  time_.beginFrame(unscaledSeconds);
  services_.ads->deliver(unscaledSeconds);  // the advertising service's handlers, on this thread
  applyPendingLoad();                       // 2. scene loads, Awake, Start
  startPending();
  physics_->advance(time_.deltaTime());  // 3. fixed physics steps and their events
  if (dispatchDirty_) rebuildDispatch();
  dispatch(updateList_, &Component::Update, "Update");  // 4. Update
  routines_.resumeDue();                                // 5. routines and delayed calls
  if (dispatchDirty_) rebuildDispatch();
  dispatch(lateUpdateList_, &Component::LateUpdate, "LateUpdate");  // 6. LateUpdate, removals
  flushDestroyed();
}

void Engine::waitForWallClock() {
  const auto now = std::chrono::steady_clock::now();
  if (!wallStart_) wallStart_ = now;
  // The frame that begins now starts at the unscaled time reached so far; a late frame waits for nothing.
  const auto due = *wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(time_.unscaledTime()));
  if (due > now) std::this_thread::sleep_until(due);
}

void Engine::dispatch(const std::vector<Component*>& list, void (Component::*hook)(), const char* hookName) {
  // Index loop: components added meanwhile join at the next rebuild, and the
  // list's pointers stay valid until flushDestroyed.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    if (!profiling_) {
      runHook(*c, hookName, [&] { (c->*hook)(); });
      continue;
    }
    const auto begin = std::chrono::steady_clock::now();
    runHook(*c, hookName, [&] { (c->*hook)(); });
    ClassTime& slot = classTimes_[c->className()];
    slot.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ++slot.calls;
  }
}

std::vector<Engine::ClassTime> Engine::frameTimeReport() const {
  std::vector<ClassTime> report;
  for (const auto& [name, time] : classTimes_) {
    report.push_back(time);
    report.back().className = name;
  }
  std::sort(report.begin(), report.end(), [](const ClassTime& a, const ClassTime& b) { return a.seconds > b.seconds; });
  return report;
}

void Engine::run(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames && !quitRequested_; ++i) tick();
}

void Engine::runFor(double seconds) {
  const double until = time_.unscaledTime() + seconds - 1e-9;
  while (time_.unscaledTime() < until && !quitRequested_) tick();
}

void Engine::rebuildDispatch() {
  updateList_.clear();
  lateUpdateList_.clear();
  walkActive([&](SceneObject& o) {
    for (const auto& c : o.components()) {
      if (c->type().hasUpdate) updateList_.push_back(c.get());
      if (c->type().hasLateUpdate) lateUpdateList_.push_back(c.get());
    }
  });
  dispatchDirty_ = false;
}

void Engine::startPending() {
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& weak : pending) {
    auto c = weak.lock();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    runHook(*c, "Start", [&] { c->Start(); });
  }
}

// --- lifecycle ------------------------------------------------------------------

void Engine::componentActivated(Component& c) {
  if (c.isDestroyed()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    runHook(c, "Awake", [&] { c.Awake(); });
    if (c.isDestroyed() || !c.object_->activeInHierarchy()) return;
  }
  if (!c.enabled_) return;
  runHook(c, "OnEnable", [&] { c.OnEnable(); });
  if (!c.enabled_) return;
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(c.weak_from_this());
  }
}

void Engine::hookFailed(Component& c, const char* hookName, std::exception_ptr error) {
  std::string reason = "an exception that is not a std::exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& ex) {
    reason = ex.what();
  } catch (...) {
  }
  const std::string hook = hookName;
  log_.error(hook + " of " + c.className() + " on " + c.object().name() + " failed: " + reason +
             "; the component is disabled");
  // A failing OnDisable is on its way out already. A component whose Awake or
  // OnEnable failed never became enabled, so it gets no OnDisable either.
  if (hook == "OnDisable" || !c.enabled_) return;
  if (hook == "Awake" || hook == "OnEnable") {
    c.enabled_ = false;
    dispatchDirty_ = true;
    return;
  }
  c.setEnabled(false);
}

void Engine::componentDeactivated(Component& c) {
  if (c.awoken_ && c.enabled_ && !c.destroyed_) runHook(c, "OnDisable", [&] { c.OnDisable(); });
  // Routines belong to an active object; delayed calls survive deactivation.
  routines_.stopAll(c);
}

// --- scenes ----------------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> Engine::registeredScenes() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

void Engine::loadScene(const std::string& name) { requestLoad(name, 0); }

void Engine::loadSceneAsync(const std::string& name) { requestLoad(name, 1); }

void Engine::requestLoad(const std::string& name, int framesToWait) {
  if (!hasScene(name)) {
    log_.error("cannot load scene '" + name + "': no such scene");
    return;
  }
  pendingLoad_ = PendingLoad{name, framesToWait};
}

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  if (pendingLoad_->framesToWait > 0) {
    --pendingLoad_->framesToWait;
    return;
  }
  const std::string name = pendingLoad_->scene;
  pendingLoad_.reset();
  unloadScenes();
  prefs_->checkpoint();  // a load is a pause the player expects
  buildScene(name);
}

void Engine::unloadScenes() {
  for (auto& scene : scenes_) {
    for (std::size_t i = 0; i < scene->roots().size(); ++i) destroy(*scene->roots()[i]);
  }
  flushDestroyed();
  scenes_.clear();
}

void Engine::buildScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(*this, name));
  Scene& scene = *scenes_.back();
  building_ = &scene;
  builders_.at(name)(scene);
  building_ = nullptr;
  // Every Awake of the scene comes before any Start (the next startPending). The roots are
  // copied first: an Awake that keeps its object across loads takes its root out of the scene.
  const auto roots = scene.roots();
  for (const auto& root : roots)
    root->walk(
        [&](SceneObject& o) {
          for (std::size_t i = 0; i < o.components().size(); ++i) componentActivated(*o.components()[i]);
        },
        Visit::ActiveOnly);
  dispatchDirty_ = true;
}

std::vector<std::string> Engine::loadedSceneNames() const {
  std::vector<std::string> names;
  for (const auto& s : scenes_) names.push_back(s->name());
  if (!lasting_->roots().empty()) names.push_back(lasting_->name());
  return names;
}

Scene* Engine::activeScene() const {
  if (building_) return building_;
  return scenes_.empty() ? lasting_.get() : scenes_.back().get();
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  Scene& scene = parent ? parent->scene() : *activeScene();
  return scene.createObject(std::move(name), parent);
}

void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  if (&root->scene() == lasting_.get()) return;
  auto owned = root->scene().releaseRoot(*root);
  if (owned) lasting_->adoptRoot(std::move(owned));
  dispatchDirty_ = true;
}

void Engine::markDestroyed(SceneObject& object) {
  object.walk([&](SceneObject& o) {
    o.destroyed_ = true;
    o.retireLifeline();
    for (const auto& c : o.components()) {
      c->destroyed_ = true;
      c->retireLifeline();
      routines_.stopAll(*c);
      routines_.cancelAllInvokes(*c);
    }
  });
}

void Engine::destroy(SceneObject& object) {
  if (object.destroyed_) return;
  if (object.activeInHierarchy() && !isBuilding(object.scene())) object.setActiveInHierarchyChanged(false);
  markDestroyed(object);
  destroyedObjects_.push_back(object.shared_from_this());
  dispatchDirty_ = true;
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  if (component.awoken_ && component.isActiveAndEnabled())
    runHook(component, "OnDisable", [&] { component.OnDisable(); });
  component.destroyed_ = true;
  component.retireLifeline();
  routines_.stopAll(component);
  routines_.cancelAllInvokes(component);
  destroyedComponents_.push_back(component.shared_from_this());
  dispatchDirty_ = true;
}

void Engine::flushDestroyed() {
  if (destroyedObjects_.empty() && destroyedComponents_.empty()) return;
  for (auto& c : destroyedComponents_) {
    auto& list = c->object_->components_;
    std::erase_if(list, [&](const auto& item) { return item == c; });
  }
  destroyedComponents_.clear();
  auto objects = std::move(destroyedObjects_);
  destroyedObjects_.clear();
  for (auto& o : objects) {
    if (SceneObject* parent = o->parent()) {
      std::erase_if(parent->children_, [&](const auto& item) { return item == o; });
    } else {
      o->scene().releaseRoot(*o);
    }
  }
  dispatchDirty_ = true;
}

// --- finding ----------------------------------------------------------------------

std::vector<Scene*> Engine::scenesInOrder() const {
  std::vector<Scene*> order;
  for (const auto& s : scenes_) order.push_back(s.get());
  order.push_back(lasting_.get());
  return order;
}

void Engine::walkActive(const std::function<void(SceneObject&)>& visitor) const {
  for (Scene* s : scenesInOrder()) s->walk(visitor, Visit::ActiveOnly);
}

SceneObject* Engine::find(const std::string& name) const {
  SceneObject* found = nullptr;
  walkActive([&](SceneObject& o) {
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
  SceneObject* found = nullptr;
  walkActive([&](SceneObject& o) {
    if (!found && o.tag() == tag) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> found;
  walkActive([&](SceneObject& o) {
    if (o.tag() == tag) found.push_back(&o);
  });
  return found;
}

Component* Engine::findComponentNamed(const std::string& className, const std::string& objectName) const {
  Component* found = nullptr;
  walkActive([&](SceneObject& o) {
    if (found || (!objectName.empty() && o.name() != objectName)) return;
    for (const auto& c : o.components())
      if (!c->isDestroyed() && c->enabled() && c->className() == className) {
        found = c.get();
        return;
      }
  });
  return found;
}

// --- random -------------------------------------------------------------------------

int Engine::randomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(random_);
}

float Engine::randomRange(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(random_);
}

}  // namespace vm
