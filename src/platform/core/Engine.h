#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ClassStateRegistry.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/FrameLoopConfig.h"
#include "platform/core/FramePacer.h"
#include "platform/core/FrameProfiler.h"
#include "platform/core/HookDispatch.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoadQueue.h"
#include "platform/core/TagIndex.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace vm {

class PhysicsWorld;
class PrefsStore;
class ResilientPrefsStore;
struct Services;

/// The scenes, the frame loop and clock and the class-wide state of the game's
/// classes, with the physics world and the services that a program wires in
/// (`Program`); the engine runs them through its frame hooks without knowing them.
/// A fresh engine is a fresh run; nothing is shared between engines.
class Engine {
 public:
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the frame loop -------------------------------------------------------

  /// Runs one frame of `unscaledSeconds` (headless: the fixed frame time).
  void tick(double unscaledSeconds);
  void tick() { tick(config_.frameTime); }
  /// With `on`, each frame first waits (up to a minute of wall time) until the services
  /// owe no answer (`Services::answersOwed`): an answer then lands in the frame after it
  /// was asked for, however long it takes, and a run repeats frame for frame.
  void setAwaitAnswers(bool on) { awaitAnswers_ = on; }
  /// Runs `frames` fixed frames.
  void run(std::uint64_t frames);
  /// Runs whole fixed frames until `seconds` of unscaled time have passed.
  void runFor(double seconds);
  double frameTime() const { return config_.frameTime; }
  /// Folder of the game's data files (levels, world).
  const std::filesystem::path& assetsDir() const { return config_.assetsDir; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  const Locale& locale() const { return config_.locale; }
  PhysicsWorld& physics() { return *parts_.physics; }
  RoutineScheduler& routines() { return routines_; }
  /// Thread-safe: work for the main thread, run at the start of the next frame.
  void postToMainThread(std::function<void()> work) { mainThread_.post(std::move(work)); }

  // --- scenes ---------------------------------------------------------------

  /// Registers the builder of the scene `name`.
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return sceneLoads_.hasScene(name); }
  std::vector<std::string> registeredScenes() const { return sceneLoads_.names(); }
  /// Replaces the loaded scenes by `name` at the start of the next frame.
  void loadScene(const std::string& name);
  /// The same, a frame later: the scene is prepared in the background.
  void loadSceneAsync(const std::string& name);
  /// Names of the loaded scenes, the lasting one included when it holds objects.
  std::vector<std::string> loadedSceneNames() const;
  /// The scene new objects go to: the one being built, else the last loaded.
  Scene* activeScene() const;
  /// A new object in the active scene.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  /// Moves the object's root to the lasting scene, which is never unloaded.
  void keepAcrossLoads(SceneObject& object);

  /// Destroys the object and its subtree: disabled now, removed at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);

  // --- finding --------------------------------------------------------------

  /// The first active object named `name`, in scene order over every loaded scene.
  SceneObject* find(const std::string& name) const;
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  /// Every active object, in scene order, loaded scenes first, the lasting scene last.
  void walkActive(const std::function<void(SceneObject&)>& visitor) const;
  template <class T>
  T* findObjectOfType() const {
    T* found = nullptr;
    walkActive([&](SceneObject& o) {
      if (!found) found = o.getComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> found;
    walkActive([&](SceneObject& o) {
      for (T* t : o.getComponents<T>()) found.push_back(t);
    });
    return found;
  }
  /// The first active, enabled component whose class is named `className`.
  Component* findComponentNamed(const std::string& className, const std::string& objectName = "") const;

  // --- services and program state --------------------------------------------

  Services& services() { return *parts_.services; }
  PrefsStore& prefs() { return *parts_.prefs; }
  /// The same store, with its outage state (`status`, the keys not yet saved).
  ResilientPrefsStore& guardedPrefs() { return *parts_.guardedPrefs; }

  /// Class-wide state of a game class, created on first use and kept for this run.
  template <class S>
  S& classState() {
    return classStates_.get<S>();
  }

  /// The seed this run's random source started from.
  std::uint64_t seed() const { return config_.seed; }
  /// A random integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int randomRange(int minInclusive, int maxExclusive);
  /// A random float in [minInclusive, maxInclusive].
  float randomRange(float minInclusive, float maxInclusive);

  /// Per-class frame-time report: while on, the time spent in each class's Update and LateUpdate is summed.
  void setProfiling(bool on) { hooks_.profiler().setOn(on); }
  using ClassTime = ClassFrameTime;
  /// The summed times since profiling was switched on, costliest first.
  std::vector<ClassTime> frameTimeReport() const { return hooks_.profiler().report(); }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- used by SceneObject and Component --------------------------------------

  bool isBuilding(const Scene& scene) const { return building_ == &scene; }
  /// Runs `hook` (the hook named `hookName` of `component`). An exception it
  /// throws stays here: it is logged with the class and object name and the
  /// component is disabled, and the frame goes on.
  template <class Hook>
  void runHook(Component& component, const char* hookName, Hook&& hook) {
    hooks_.run(component, hookName, std::forward<Hook>(hook));
  }
  /// A fault of `component` reached by `way` outside the hooks (an operation called by
  /// name): handled as a failing hook is.
  void componentFault(Component& component, const std::string& way, std::exception_ptr error) {
    hooks_.fault(component, way, std::move(error));
  }
  void componentActivated(Component& component) { hooks_.activated(component); }
  void componentDeactivated(Component& component);
  /// Something the scenes hold changed: an object came, went, moved in the hierarchy, was
  /// switched on or off or retagged, or a component came, went or was switched.
  void hierarchyChanged() {
    hooks_.hierarchyChanged();
    ++sceneChanges_;
  }
  /// Counts `hierarchyChanged`: what was found by walking the scenes still holds while it stays the same.
  std::uint64_t sceneChanges() const { return sceneChanges_; }
  /// Remembers a component class seen in this run, so its class-wide fields can be read by name.
  void noteType(const TypeInfo& type) { classStates_.noteType(type); }
  /// A component class seen in this run, or nullptr.
  const TypeInfo* knownType(const std::string& className) const { return classStates_.knownType(className); }

 protected:
  explicit Engine(FrameLoopConfig config);

  /// What a program wires in; the program owns each of them.
  struct WiredParts {
    PhysicsWorld* physics = nullptr;
    Services* services = nullptr;
    /// The services' store, guarded: the same object as `guardedPrefs`.
    PrefsStore* prefs = nullptr;
    ResilientPrefsStore* guardedPrefs = nullptr;
  };
  void wire(WiredParts parts) { parts_ = parts; }
  MainThreadQueue& mainThread() { return mainThread_; }
  /// Unloads every scene, the lasting one too, each component through OnDisable; the
  /// program calls it first when it closes, while its parts still exist.
  void closeScenes();

  // The frame's steps that the wired parts take, in frame order.
  /// After the clock has started the frame: the services' work due on this thread.
  virtual void startFrame(double unscaledSeconds) = 0;
  /// Before a scene load replaces the loaded scenes.
  virtual void beforeSceneLoad() = 0;
  /// The fixed physics steps of `deltaTime` scaled seconds, and their events.
  virtual void stepPhysics(double deltaTime) = 0;
  /// Answers the services owe the main thread (`setAwaitAnswers`).
  virtual std::size_t answersOwed() const = 0;

 private:
  void requestLoad(const std::string& name, int framesToWait);
  /// Waits until the services owe no answer, a minute at most.
  void awaitAnswers() const;
  void applyPendingLoad();
  void unloadScenes();
  void buildScene(const std::string& name);
  void flushDestroyed();
  void markDestroyed(SceneObject& object);
  std::vector<Scene*> scenesInOrder() const;

  FrameLoopConfig config_;
  Log log_;
  Time time_;
  Input input_;
  RoutineScheduler routines_;
  MainThreadQueue mainThread_;
  WiredParts parts_;
  std::mt19937_64 random_;

  SceneLoadQueue sceneLoads_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> lasting_;
  Scene* building_ = nullptr;

  HookDispatch hooks_{*this};
  std::uint64_t sceneChanges_ = 0;
  /// Filled on demand by the const finders.
  mutable TagIndex tagged_{*this};
  DestroyQueue destroyed_;
  bool quitRequested_ = false;
  bool awaitAnswers_ = false;
  FramePacer pacer_;

  ClassStateRegistry classStates_;
};

}  // namespace vm
