#include "platform/automation/ObjectOps.h"

#include "platform/automation/DriveSession.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"

namespace vm {

using nlohmann::json;

namespace {

json vec(Vec3 v) { return {v.x, v.y, v.z}; }

Vec3 vecFrom(const json& request, const char* name) {
  const json& v = requireMember(request, name, json::value_t::array);
  if (v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw DriveError(std::string("'") + name + "' must be [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

/// The object named by "object" (or "name"), or the first active one tagged "tag".
SceneObject* targetObject(Engine& engine, const json& request, const char* nameKey) {
  if (request.contains(nameKey)) return engine.find(requireString(request, nameKey));
  if (request.contains("tag")) return engine.findWithTag(requireString(request, "tag"));
  throw DriveError(std::string("missing argument '") + nameKey + "' or 'tag'");
}

json describeObject(SceneObject& o) {
  json components = json::array();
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
  if (!c) {
    throw DriveError("no active " + className + (objectName.empty() ? "" : " on '" + objectName + "'"));
  }
  return *c;
}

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
    if (!r.contains("object")) {
      if (const ClassFieldInfo* f = classFieldOf(engine, className, field)) return json{{"value", f->get(engine)}};
    }
    Component& c = targetComponent(engine, r);
    const FieldInfo* f = c.type().field(field);
    if (!f) throw DriveError(className + " has no field '" + field + "'");
    return json{{"value", f->get(c)}};
  });

  session.addOp("set", [&engine](const json& r) {
    const std::string className = requireString(r, "component");
    const std::string field = requireString(r, "field");
    if (!r.contains("value")) throw DriveError("missing argument 'value'");
    try {
      if (!r.contains("object")) {
        if (const ClassFieldInfo* f = classFieldOf(engine, className, field)) {
          if (!f->set) throw DriveError(className + "." + field + " cannot be written");
          f->set(engine, r["value"]);
          return json::object();
        }
      }
      Component& c = targetComponent(engine, r);
      const FieldInfo* f = c.type().field(field);
      if (!f) throw DriveError(className + " has no field '" + field + "'");
      if (!f->set) throw DriveError(className + "." + field + " cannot be written");
      f->set(c, r["value"]);
    } catch (const DescribeError& ex) {
      throw DriveError(ex.what());
    }
    return json::object();
  });

  session.addOp("call", [&engine](const json& r) {
    const std::string method = requireString(r, "method");
    const json args = r.contains("args") ? requireMember(r, "args", json::value_t::array) : json::array();
    Component& c = targetComponent(engine, r);
    std::string error;
    if (!c.call(method, args, &error)) throw DriveError(error);
    return json::object();
  });

  session.addOp("place", [&engine](const json& r) {
    SceneObject* o = targetObject(engine, r, "object");
    if (!o) throw DriveError("no such active object");
    if (r.contains("position")) o->transform().setPosition(vecFrom(r, "position"));
    if (r.contains("euler")) o->transform().setEulerAngles(vecFrom(r, "euler"));
    if (RigidBody* body = o->getComponent<RigidBody>()) {
      body->setVelocity({});
      body->setAngularVelocity({});
    }
    return describeObject(*o);
  });

  session.addOp("click", [&engine](const json& r) {
    const std::string name = requireString(r, "object");
    SceneObject* o = engine.find(name);
    if (!o) throw DriveError("no active object '" + name + "'");
    Button* button = o->getComponent<Button>();
    if (!button || !button->isActiveAndEnabled()) throw DriveError("'" + name + "' has no active button");
    std::string error;
    if (!button->press(&error)) throw DriveError(error);
    return json::object();
  });
}

}  // namespace vm
