/*
 * Runs each frame in a fixed order and owns the scenes the frame works on. A load request is only
 * queued; a later tick applies it, taking down the old scenes, building the new one and waking its
 * components before any Start. Destruction has two steps: the subtree is marked and its routines
 * stopped at once, and a later flush takes it out of its scene. Changes to what the scenes hold
 * are reported through hierarchyChanged, whose counter tells when the result of an earlier walk is
 * stale.
 */
#include "platform/core/Engine.h"

#include <chrono>
#include <thread>

namespace vm {

Engine::Engine(FrameLoopConfig config)
    : config_(std::move(config)),
      routines_(time_, log_,
                [this](Component& c, const std::string& way, std::exception_ptr error) {
                  // hooks_ is declared after routines_ and does not exist yet at this point, so
                  // the lambda must reach it through `this`, and only once construction is over.
                  hooks_.fault(c, way, std::move(error));
                }),
      random_(config_.seed) {
  lasting_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

Engine::~Engine() { closeScenes(); }

void Engine::closeScenes() {
  // lasting_ is reset at the end, so a second call, such as the destructor's after the program's
  // own, does nothing.
  if (!lasting_) return;
  unloadScenes();
  lasting_->walk([&](SceneObject& o) { markDestroyed(o); });
  // Roots are only queued here. The flush takes them out of the scene, so the list does not change
  // under this loop.
  for (const auto& root : lasting_->roots()) destroyed_.add(root);
  flushDestroyed();
  lasting_.reset();
}

// --- the frame loop -----------------------------------------------------------

void Engine::tick(double unscaledSeconds) {
  // The frame that begins now starts at the unscaled time reached so far.
  if (config_.realTime) pacer_.waitUntil(time_.unscaledTime());
  // The wait comes before the drain, so work posted to the main thread meanwhile still runs in
  // this frame.
  if (awaitAnswers_) awaitAnswers();
  input_.beginFrame();  // 1. input snapshot and work from other threads
  mainThread_.drain();
  // Drained work still sees the previous frame's time, because the clock moves on only here.
  time_.beginFrame(unscaledSeconds);
  startFrame(unscaledSeconds);
  applyPendingLoad();  // 2. scene loads, Awake, Start
  hooks_.startPending();
  stepPhysics(time_.deltaTime());  // 3. fixed physics steps and their events
  hooks_.update();                 // 4. Update
  routines_.resumeDue();           // 5. routines and delayed calls
  hooks_.lateUpdate();             // 6. LateUpdate, removals
  flushDestroyed();
}

void Engine::awaitAnswers() const {
  constexpr auto kLongest = std::chrono::seconds(60);
  // The steady clock keeps the limit right when the system time is changed during the wait.
  const auto asked = std::chrono::steady_clock::now();
  while (answersOwed() > 0 && std::chrono::steady_clock::now() - asked < kLongest)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void Engine::run(std::uint64_t frames) {
  // A quit requested during a frame lets that frame finish; no further one begins.
  for (std::uint64_t i = 0; i < frames && !quitRequested_; ++i) tick();
}

void Engine::runFor(double seconds) {
  // The small margin absorbs rounding in the summed time: ten frames of 0.1 can add up to
  // 0.9999999999999999, and without it runFor(1.0) would run an eleventh.
  const double until = time_.unscaledTime() + seconds - 1e-9;
  while (time_.unscaledTime() < until && !quitRequested_) tick();
}

// --- lifecycle ------------------------------------------------------------------

void Engine::componentDeactivated(Component& c) {
  // A destroyed component stays in its object's list until the flush, and the last test keeps
  // OnDisable from running on it again.
  if (c.awoken_ && c.enabled_ && !c.destroyed_) runHook(c, "OnDisable", [&] { c.OnDisable(); });
  // Routines belong to an active object; delayed calls survive deactivation.
  routines_.stopAll(c);
}

// --- scenes ----------------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
  sceneLoads_.registerScene(name, std::move(builder));
}

void Engine::loadScene(const std::string& name) { requestLoad(name, 0); }

void Engine::loadSceneAsync(const std::string& name) { requestLoad(name, 1); }

// An unknown name is logged and the loaded scenes stay as they are.
void Engine::requestLoad(const std::string& name, int framesToWait) {
  if (!sceneLoads_.request(name, framesToWait)) log_.error("cannot load scene '" + name + "': no such scene");
}

void Engine::applyPendingLoad() {
  const std::optional<std::string> due = sceneLoads_.takeDue();
  if (!due) return;
  // scenes_ is empty by the time beforeSceneLoad runs, so the active scene is then the lasting
  // one.
  unloadScenes();
  beforeSceneLoad();
  buildScene(*due);
}

void Engine::unloadScenes() {
  for (auto& scene : scenes_) {
    // An OnDisable run by destroy may create new roots in this scene. Indexing with a fresh size
    // survives the list growing and destroys those too.
    for (std::size_t i = 0; i < scene->roots().size(); ++i) destroy(*scene->roots()[i]);
  }
  // The flush asks each root for its scene, so it must run before the scenes are freed.
  flushDestroyed();
  scenes_.clear();
  hierarchyChanged();
}

void Engine::buildScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(*this, name));
  Scene& scene = *scenes_.back();
  // While this is set, createObject without a parent adds to this scene, and destroy skips
  // deactivation, as the scene's components have not been woken yet.
  building_ = &scene;
  sceneLoads_.builder(name)(scene);
  building_ = nullptr;
  // Every Awake of the scene comes before any Start (the next startPending). The roots are
  // copied first: an Awake that keeps its object across loads takes its root out of the scene.
  const auto roots = scene.roots();
  for (const auto& root : roots)
    root->walk(
        [&](SceneObject& o) {
          // Indexed for the same reason as in unloadScenes: an Awake may add a component and move
          // the list's storage.
          for (std::size_t i = 0; i < o.components().size(); ++i) componentActivated(*o.components()[i]);
        },
        Visit::ActiveOnly);
  hierarchyChanged();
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
  // A parent decides the scene, even while another scene is being built.
  Scene& scene = parent ? parent->scene() : *activeScene();
  return scene.createObject(std::move(name), parent);
}

void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  // Scenes hold whole trees by their root, so keeping a child keeps everything under its topmost
  // ancestor.
  if (&root->scene() == lasting_.get()) return;
  auto owned = root->scene().releaseRoot(*root);
  if (owned) lasting_->adoptRoot(std::move(owned));
  hierarchyChanged();
}

// Marks the whole subtree and stops its routines and delayed calls, but frees nothing, so pointers
// to it hold until the flush. It does not call OnDisable itself.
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
  // Marking covers the subtree, so destroying an object again, or a child of a destroyed one,
  // queues nothing twice.
  if (object.destroyed_) return;
  // Deactivation must come before marking, because componentDeactivated skips OnDisable for
  // components already marked.
  if (object.activeInHierarchy() && !isBuilding(object.scene())) object.setActiveInHierarchyChanged(false);
  markDestroyed(object);
  // Only the top object is queued; its children stay attached and leave with it.
  destroyed_.add(object.shared_from_this());
  hierarchyChanged();
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  if (component.awoken_ && component.isActiveAndEnabled())
    runHook(component, "OnDisable", [&] { component.OnDisable(); });
  // Set after OnDisable, so the hook still runs on a component that does not count as destroyed.
  component.destroyed_ = true;
  component.retireLifeline();
  routines_.stopAll(component);
  routines_.cancelAllInvokes(component);
  destroyed_.add(component.shared_from_this());
  hierarchyChanged();
}

void Engine::flushDestroyed() {
  // Frames that removed nothing leave the change counter alone, so earlier walk results stay
  // usable.
  if (destroyed_.flush()) hierarchyChanged();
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
    // The walk cannot be stopped early, so later matches are ignored to keep the first.
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
  const std::vector<SceneObject*>& found = tagged_.tagged(tag);
  return found.empty() ? nullptr : found.front();
}

// The caller gets its own copy and may destroy or retag objects while going through it.
std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const { return tagged_.tagged(tag); }

Component* Engine::findComponentNamed(const std::string& className, const std::string& objectName) const {
  Component* found = nullptr;
  walkActive([&](SceneObject& o) {
    // An empty objectName matches objects of every name.
    if (found || (!objectName.empty() && o.name() != objectName)) return;
    for (const auto& c : o.components())
      if (!c->isDestroyed() && c->enabled() && c->className() == className) {
        found = c.get();
        // This leaves only the visitor; the test of `found` above skips the remaining objects.
        return;
      }
  });
  return found;
}

// --- random -------------------------------------------------------------------------

int Engine::randomRange(int minInclusive, int maxExclusive) {
  // An empty range draws nothing, so the random sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: randomRange(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(random_);
}

float Engine::randomRange(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(random_);
}

}  // namespace vm
