#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace vm {

class Collider;
class Engine;
class SceneObject;
class Transform;

/// The other side of a trigger or collision contact.
struct Contact {
  /// The collider that was touched; its object's tag is what the game compares.
  Collider* other = nullptr;
  SceneObject* otherObject = nullptr;
  const std::string* otherTag = nullptr;

  bool otherHasTag(const std::string& tag) const { return otherTag && *otherTag == tag; }
};

/// How a call of an operation by name ended.
enum class CallOutcome { Ran, NoSuchOperation, BadArguments, Faulted };

/// Base of every component. The engine calls the hooks below; a class
/// derives through ComponentOf<T> so that it also has a TypeInfo.
class Component : public std::enable_shared_from_this<Component>, public Referable {
 public:
  virtual ~Component() { retireLifeline(); }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The class description (fields and operations by name).
  virtual const TypeInfo& type() const = 0;

  /// Created: the object became active for the first time (after the whole scene was built).
  virtual void Awake() {}
  /// Enabled and active: after Awake, and after every re-activation.
  virtual void OnEnable() {}
  /// Before the component's first Update.
  virtual void Start() {}
  virtual void Update() {}
  /// After every Update and the routines; cameras follow here.
  virtual void LateUpdate() {}
  /// Disabled, deactivated, destroyed, or its scene left.
  virtual void OnDisable() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}
  /// UI state for inspection of a reference to this object (shown, text, fill, ...).
  virtual void reportState(nlohmann::json&) const {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& className() const { return type().name; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const;
  bool hasStarted() const { return started_; }

  /// Starts `routine` under `name`; it runs at once up to its first wait.
  void startRoutine(std::string name, Routine routine);
  /// Starts the routine that the class describes under `name`; false when there is none.
  bool startRoutine(const std::string& name);
  /// Ends every routine of this component that runs under `name`.
  void stopRoutine(const std::string& name);
  void stopAllRoutines();
  /// How many routines of this component run under `name`.
  std::size_t runningRoutines(const std::string& name) const;

  /// Calls the operation `operation` after `delaySeconds` of scaled time.
  void invoke(const std::string& operation, double delaySeconds);
  void cancelInvoke(const std::string& operation);
  bool isInvoking(const std::string& operation) const;

  /// Runs the described operation by name, as a button or the automation protocol does; false
  /// with `error` set when it did not run to its end (see `callReachedBy`).
  bool call(const std::string& operation, const nlohmann::json& args, std::string* error = nullptr);
  bool call(const std::string& operation);
  /// Runs the described operation by name; `way` says how it was reached ("operation", "delayed
  /// call"). An exception other than one about the arguments is a fault of the component: logged
  /// with the class, the object, `way` and the operation, and the component is disabled, as for a
  /// failing hook. `error`, when given, is set to why the operation did not run to its end.
  CallOutcome callReachedBy(const char* way, const std::string& operation, const nlohmann::json& args,
                            std::string* error);

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class HookDispatch;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
};

template <class T>
class Describe;

}  // namespace vm

/// Declares a component class's description inside its class body. The class
/// defines `static void describe(vm::Describe<T>&)` in its .cpp, next to
/// VM_DEFINE_COMPONENT(T).
#define VM_COMPONENT(T)                                                \
 public:                                                               \
  static constexpr const char* kClassName = #T;                        \
  static const ::vm::TypeInfo& staticType();                           \
  const ::vm::TypeInfo& type() const override { return staticType(); } \
  static void describe(::vm::Describe<T>& d);                          \
                                                                       \
 private:

/// Builds the class description once, on first use (immutable metadata).
#define VM_DEFINE_COMPONENT(T)                                                \
  const ::vm::TypeInfo& T::staticType() {                                     \
    static const ::vm::TypeInfo info = ::vm::buildTypeInfo<T>(T::kClassName); \
    return info;                                                              \
  }
