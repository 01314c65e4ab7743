/*
 * Lets an automation client inspect and drive the scene through named ops added to a session. The
 * handlers check their arguments with the session's require helpers, find a target by name, tag or
 * component class, then read or change it and return the fields of the reply. Refusals travel as
 * DriveError, which the session turns into an error reply. The handlers hold the engine by
 * reference, so it must outlive the session they are added to.
 */
#include "platform/automation/ObjectOps.h"

#include "platform/automation/DriveSession.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <optional>

namespace vm {

using nlohmann::json;

namespace {

/// Farthest a placed object may be from the world's origin on each axis, metres
/// (the same bound as the level files' coordinates).
constexpr double kMaxCoordinate = 10'000;
/// Largest Euler angle a placed object may be given, degrees (ten turns).
constexpr double kMaxEulerDegrees = 3'600;

json vec(Vec3 v) { return {v.x, v.y, v.z}; }

// Throws unless the member is an array of exactly three numbers within the limit. With a limit of
// 10000, [0, 10000, 0] passes and [0, 10000.5, 0] is refused with "each within ±10000".
Vec3 vecFrom(const json& request, const char* name, double limit) {
  const json& v = requireMember(request, name, json::value_t::array);
  const std::string shape = std::string("'") + name + "' must be [x, y, z], each within ±";
  if (v.size() != 3) throw DriveError(shape + std::to_string(static_cast<int>(limit)));
  float xyz[3];
  for (std::size_t i = 0; i < 3; ++i) {
    // The comparison is negated so that a NaN, which compares false with everything, is refused
    // too. The check is made on the double, before narrowing to float could round a value.
    if (!v[i].is_number() || !(std::fabs(v[i].get<double>()) <= limit))
      throw DriveError(shape + std::to_string(static_cast<int>(limit)));
    xyz[i] = static_cast<float>(v[i].get<double>());
  }
  return {xyz[0], xyz[1], xyz[2]};
}

/// The object named by "object" (or "name"), or the first active one tagged "tag".
SceneObject* targetObject(Engine& engine, const json& request, const char* nameKey) {
  // The name wins when both keys are given, and the tag is then ignored. A lookup that finds
  // nothing returns null rather than throwing, because the callers differ: "object" answers found
  // false, "place" refuses.
  if (request.contains(nameKey)) return engine.find(requireString(request, nameKey));
  if (request.contains("tag")) return engine.findWithTag(requireString(request, "tag"));
  throw DriveError(std::string("missing argument '") + nameKey + "' or 'tag'");
}

json describeObject(SceneObject& o) {
  json components = json::array();
  // A destroyed component can still be in the object's list, so it is left out of the reply.
  for (const auto& c : o.components())
    if (!c->isDestroyed()) components.push_back(c->className());
  return {{"found", true},
          {"name", o.name()},
          {"tag", o.tag()},
          {"active", o.activeInHierarchy()},
          {"position", vec(o.transform().position())},
          {"euler", vec(o.transform().eulerAngles())},
          {"scale", vec(o.transform().localScale())},
          {"components", components}};
}

/// The first active, enabled component of class "component", on "object" when given.
Component& targetComponent(Engine& engine, const json& request) {
  const std::string className = requireString(request, "component");
  const std::string objectName = request.contains("object") ? requireString(request, "object") : "";
  Component* c = engine.findComponentNamed(className, objectName);
  // Throwing here lets callers use the returned reference without a null check.
  if (!c) {
    throw DriveError("no active " + echoed(className) + (objectName.empty() ? "" : " on " + quotedEcho(objectName)));
  }
  return *c;
}

// Null either when the class has not been seen in this run or when it has no such class-wide
// field; callers then go on to look for a component instance.
const ClassFieldInfo* classFieldOf(Engine& engine, const std::string& className, const std::string& field) {
  const TypeInfo* type = engine.knownType(className);
  return type ? type->classField(field) : nullptr;
}

}  // namespace

void registerObjectOps(DriveSession& session) {
  Engine& engine = session.engine();

  session.addOp("object", [&engine](const json& r) {
    SceneObject* o = targetObject(engine, r, "name");
    return o ? describeObject(*o) : json{{"found", false}};
  });

  session.addOp("field", [&engine](const json& r) {
    const std::string className = requireString(r, "component");
    const std::string field = requireString(r, "field");
    // Without an object, a class-wide field is tried first, so it can be read even when no
    // component of the class is active. Naming an object skips this step and reads the instance's
    // own field.
    if (!r.contains("object")) {
      if (const ClassFieldInfo* f = classFieldOf(engine, className, field)) return json{{"value", f->get(engine)}};
    }
    Component& c = targetComponent(engine, r);
    const FieldInfo* f = c.type().field(field);
    if (!f) throw DriveError(className + " has no field " + quotedEcho(field));
    return json{{"value", f->get(c)}};
  });

  session.addOp("set", [&engine](const json& r) {
    const std::string className = requireString(r, "component");
    const std::string field = requireString(r, "field");
    if (!r.contains("value")) throw DriveError("missing argument 'value'");
    // A setter reports an unsuitable value as DescribeError; it is rethrown as DriveError so that
    // the client gets it as a refused request. The DriveErrors thrown inside the block pass
    // through unchanged.
    try {
      if (!r.contains("object")) {
        if (const ClassFieldInfo* f = classFieldOf(engine, className, field)) {
          // A field without a setter is read-only. It is refused here instead of falling through
          // to an instance field of the same name.
          if (!f->set) throw DriveError(className + "." + field + " cannot be written");
          f->set(engine, r["value"]);
          return json::object();
        }
      }
      Component& c = targetComponent(engine, r);
      const FieldInfo* f = c.type().field(field);
      if (!f) throw DriveError(className + " has no field " + quotedEcho(field));
      if (!f->set) throw DriveError(className + "." + field + " cannot be written");
      f->set(c, r["value"]);
    } catch (const DescribeError& ex) {
      throw DriveError(ex.what());
    }
    return json::object();
  });

  session.addOp("call", [&engine](const json& r) {
    const std::string method = requireString(r, "method");
    // Static, so that the reference below can bind to it without a copy when "args" is omitted.
    static const json kNoArgs = json::array();
    const json& args = r.contains("args") ? requireMember(r, "args", json::value_t::array) : kNoArgs;
    Component& c = targetComponent(engine, r);
    std::string error;
    // False covers an unknown operation, bad arguments and an operation that threw. In the last
    // case the component has also been reported to the engine as faulty, so the error reply is not
    // the only effect.
    if (!c.call(method, args, &error)) throw DriveError(error);
    return json::object();
  });

  session.addOp("place", [&engine](const json& r) {
    SceneObject* o = targetObject(engine, r, "object");
    if (!o) throw DriveError("no such active object");
    // Both are read before either is applied: a refused pose moves nothing.
    const auto position = r.contains("position") ? std::optional(vecFrom(r, "position", kMaxCoordinate)) : std::nullopt;
    const auto euler = r.contains("euler") ? std::optional(vecFrom(r, "euler", kMaxEulerDegrees)) : std::nullopt;
    if (position) o->transform().setPosition(*position);
    if (euler) o->transform().setEulerAngles(*euler);
    // A body keeps no motion from before the placing. This runs even when neither position nor
    // euler was given, so a bare "place" stops the object where it is.
    if (RigidBody* body = o->getComponent<RigidBody>()) {
      body->setVelocity({});
      body->setAngularVelocity({});
    }
    // Described after the changes, so the reply shows the resulting pose.
    return describeObject(*o);
  });

  session.addOp("click", [&engine](const json& r) {
    const std::string name = requireString(r, "object");
    SceneObject* o = engine.find(name);
    if (!o) throw DriveError("no active object " + quotedEcho(name));
    Button* button = o->getComponent<Button>();
    // A disabled button, or one on an inactive object, is refused in the same way as a missing
    // one.
    if (!button || !button->isActiveAndEnabled()) throw DriveError(quotedEcho(name) + " has no active button");
    std::string error;
    if (!button->press(&error)) throw DriveError(error);
    return json::object();
  });
}

}  // namespace vm
