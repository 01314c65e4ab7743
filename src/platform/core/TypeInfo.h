#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vm {

class Component;
class Engine;

/// A public field of a component class, read and written by name.
struct FieldInfo {
  std::string name;
  std::function<nlohmann::json(const Component&)> get;
  /// Empty for fields that only a scene's code may set (references, lists).
  std::function<void(Component&, const nlohmann::json&)> set;
};

/// A public operation: what a button, another component or the engine calls by name.
struct OperationInfo {
  std::string name;
  std::size_t arity = 0;
  /// True when calling it starts a routine of that name.
  bool isRoutine = false;
  std::function<void(Component&, const nlohmann::json& args)> call;
};

/// A class-wide field: state shared by every instance, kept in the engine.
struct ClassFieldInfo {
  std::string name;
  std::function<nlohmann::json(Engine&)> get;
  std::function<void(Engine&, const nlohmann::json&)> set;
};

/// What a component class declares about itself: built once from its
/// `describe` function and read by scene code, automation and the inspector.
struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<ClassFieldInfo> classFields;
  /// Which frame hooks the class overrides, so the frame loop skips the rest.
  bool hasUpdate = false;
  bool hasLateUpdate = false;

  const FieldInfo* field(const std::string& fieldName) const;
  const OperationInfo* operation(const std::string& operationName) const;
  const ClassFieldInfo* classField(const std::string& fieldName) const;
};

}  // namespace vm
