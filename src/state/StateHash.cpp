/*
 * Folds the running game's state into one 64-bit number, so that two runs can be compared. The
 * clock, the rigid bodies, the components of active objects and the saved values pass through a
 * single Fnv1a in that order. The order is part of the result: moving a step or adding a key or
 * field changes the hash.
 */
#include "state/StateHash.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

class Fnv1a {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  // Hashes the raw bytes, so floats must match bit for bit: 0.0 and -0.0 differ.
  template <class T>
  requires std::is_arithmetic_v<T>
  void value(T v) { bytes(&v, sizeof v); }
  // The length goes first to mark where a string ends; otherwise "ab", "c" and "a", "bc" would
  // feed the same bytes.
  void text(const std::string& s) {
    // A fixed width, so that 32-bit builds (the browser's) hash the same state as 64-bit ones.
    value(static_cast<std::uint64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  void vec(Vec3 v) {
    value(v.x);
    value(v.y);
    value(v.z);
  }
  std::uint64_t result() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace

std::uint64_t stateHash(Engine& engine) {
  Fnv1a h;
  h.value(engine.time().frameCount());
  h.value(engine.time().time());
  // Bodies count in the order the engine returns them, so equal states listed differently hash
  // differently.
  for (RigidBody* body : engine.findObjectsOfType<RigidBody>()) {
    const Transform& t = body->object().transform();
    h.text(body->object().name());
    h.vec(t.position());
    const Quat q = t.rotation();
    for (float v : {q.w, q.x, q.y, q.z}) h.value(v);
    h.vec(body->velocity());
  }
  engine.walkActive([&](SceneObject& o) {
    for (const auto& component : o.components()) {
      // A skipped component adds not even its class name, so switching one off changes the hash.
      if (component->isDestroyed() || !component->enabled()) continue;
      h.text(component->className());
      // By name, so that the order a class describes its fields in does not count.
      std::map<std::string, std::string> fields;
      for (const FieldInfo& field : component->type().fields) fields[field.name] = field.get(*component).dump();
      for (const auto& [name, value] : fields) {
        h.text(name);
        h.text(value);
      }
    }
  });
  PrefsStore& prefs = engine.prefs();
  for (const prefs_keys::CatalogueKey& key : prefs_keys::everyKey()) {
    h.text(key.key);
    // The getter follows the catalogue's kind, which must therefore match how the game stores the
    // key.
    switch (key.kind) {
      case prefs_keys::KeyKind::Int:
        h.value(prefs.getInt(key.key));
        break;
      case prefs_keys::KeyKind::Float:
        h.value(prefs.getFloat(key.key));
        break;
      case prefs_keys::KeyKind::String:
        h.text(prefs.getString(key.key));
        break;
    }
  }
  return h.result();
}

std::string stateHashText(Engine& engine) {
  // Sixteen hex digits and the closing zero. Small values are padded: 255 gives
  // "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stateHash(engine)));
  return text;
}

}  // namespace vm
