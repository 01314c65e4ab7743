#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace vm {

class Component;
class Engine;
class SceneObject;

/// A value handed to a field or an operation that it cannot take.
class DescribeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace reflect {

/// The referenced object's name, active flag and the UI state of its
/// components, or null for an empty reference.
nlohmann::json describeReference(const SceneObject* object);
const SceneObject* objectOf(const Component* component);
inline const SceneObject* objectOf(const SceneObject* object) { return object; }

inline nlohmann::json toJson(bool v) { return v; }
inline nlohmann::json toJson(const std::string& v) { return v; }
inline nlohmann::json toJson(Vec3 v) { return {v.x, v.y, v.z}; }
inline nlohmann::json toJson(Quat q) { return toJson(q.eulerAngles()); }
inline nlohmann::json toJson(Color c) { return {c.r, c.g, c.b, c.a}; }
template <class T>
requires std::is_arithmetic_v<T> nlohmann::json toJson(T v) { return v; }
template <class T>
requires std::is_enum_v<T> nlohmann::json toJson(T v) { return static_cast<std::underlying_type_t<T>>(v); }
template <class T>
nlohmann::json toJson(const Ref<T>& ref) {
  return describeReference(objectOf(ref.get()));
}
template <class T>
nlohmann::json toJson(const std::vector<T>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& item : list) out.push_back(toJson(item));
  return out;
}
template <class T, std::size_t N>
nlohmann::json toJson(const std::array<T, N>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& item : list) out.push_back(toJson(item));
  return out;
}

/// Kinds a scene, the automation protocol or a debugger may write.
template <class T>
concept Writable = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

/// A whole number that fits `I`, or a DescribeError naming the range.
template <class I>
I wholeFromJson(const nlohmann::json& value, const std::string& what) {
  if (!value.is_number_integer()) throw DescribeError(what + " takes a whole number");
  const bool fits = value.is_number_unsigned() ? std::in_range<I>(value.get<std::uint64_t>())
                                               : std::in_range<I>(value.get<std::int64_t>());
  if (!fits) {
    throw DescribeError(what + " takes a whole number from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                        std::to_string(std::numeric_limits<I>::max()));
  }
  return value.get<I>();
}

template <Writable T>
T fromJson(const nlohmann::json& value, const std::string& what) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw DescribeError(what + " takes true or false");
    return value.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) throw DescribeError(what + " takes a string");
    return value.get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(wholeFromJson<std::underlying_type_t<T>>(value, what));
  } else if constexpr (std::is_integral_v<T>) {
    return wholeFromJson<T>(value, what);
  } else {
    if (!value.is_number()) throw DescribeError(what + " takes a number");
    const double number = value.get<double>();
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max())))
      throw DescribeError(what + " takes a number within ±" + (sizeof(T) == 4 ? "3.4e38" : "1.8e308"));
    return static_cast<T>(number);
  }
}

}  // namespace reflect

/// The builder a component class's `describe` function fills: its public
/// fields, its operations and routines, and its class-wide fields.
template <class T>
class Describe {
 public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  /// A public field; writable when it holds a number, a flag, a string or an enumeration.
  template <class M>
  Describe& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.get = [member](const Component& c) { return reflect::toJson(static_cast<const T&>(c).*member); };
    if constexpr (reflect::Writable<M>) {
      f.set = [member, name](Component& c, const nlohmann::json& v) {
        static_cast<T&>(c).*member = reflect::fromJson<M>(v, name);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A field computed by the class (read only).
  template <class G>
  Describe& property(std::string name, G getter) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [getter](const Component& c) { return reflect::toJson(getter(static_cast<const T&>(c))); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// An operation without arguments.
  Describe& op(std::string name, void (T::*fn)()) {
    info_.operations.push_back(
        {std::move(name), 0, false, [fn](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  /// An operation with one argument.
  template <class A>
  Describe& op(std::string name, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    std::string what = name + "'s argument";
    info_.operations.push_back({std::move(name), 1, false, [fn, what](Component& c, const nlohmann::json& args) {
                                  if (!args.is_array() || args.empty()) throw DescribeError(what + " is missing");
                                  (static_cast<T&>(c).*fn)(reflect::fromJson<Arg>(args[0], what));
                                }});
    return *this;
  }

  /// A routine that components and buttons start by name.
  Describe& routine(std::string name, Routine (T::*fn)()) {
    std::string routineName = name;
    info_.operations.push_back({std::move(name), 0, true, [fn, routineName](Component& c, const nlohmann::json&) {
                                  c.startRoutine(routineName, (static_cast<T&>(c).*fn)());
                                }});
    return *this;
  }

  /// A class-wide field read by `get(engine)` and written through `set(engine, value)`,
  /// for state that changes only through its own rules (a flag that is only ever raised).
  template <class Get, class Set>
  Describe& classField(std::string name, Get get, Set set) {
    using M = std::remove_cvref_t<decltype(get(std::declval<Engine&>()))>;
    ClassFieldInfo f;
    f.name = name;
    f.get = [get](Engine& e) { return reflect::toJson(get(e)); };
    f.set = [set, name](Engine& e, const nlohmann::json& v) { set(e, reflect::fromJson<M>(v, name)); };
    info_.classFields.push_back(std::move(f));
    return *this;
  }

  /// A class-wide field; `access(engine)` returns a reference to the value kept in the engine.
  template <class Access>
  Describe& classField(std::string name, Access access) {
    using M = std::remove_cvref_t<decltype(access(std::declval<Engine&>()))>;
    ClassFieldInfo f;
    f.name = name;
    f.get = [access](Engine& e) { return reflect::toJson(access(e)); };
    if constexpr (reflect::Writable<M>) {
      f.set = [access, name](Engine& e, const nlohmann::json& v) { access(e) = reflect::fromJson<M>(v, name); };
    }
    info_.classFields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// Builds a class's TypeInfo from its `describe` function and the hooks it overrides.
template <class T>
TypeInfo buildTypeInfo(const char* name) {
  TypeInfo info;
  info.name = name;
  info.hasUpdate = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
  info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
  Describe<T> d(info);
  T::describe(d);
  return info;
}

}  // namespace vm
