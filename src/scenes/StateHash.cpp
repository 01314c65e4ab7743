/*
 * Reduces a run to one 64-bit number by feeding values into a single running hash: bodies first,
 * then the clocks, the play area if there is one, and the saved keys. Order and exact bytes both
 * count, so adding, moving or retyping a value changes the result, and hashes kept for comparison
 * must then be taken again.
 */
#include "scenes/StateHash.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

namespace keys = prefs_keys;

class Fnv1a {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <class T>
  void value(T v) {
    // Takes the raw bytes, so T must be a plain value without padding or pointers. Even 0.0 and
    // -0.0 hash differently.
    bytes(&v, sizeof v);
  }
  void vec(Vec3 v) {
    value(v.x);
    value(v.y);
    value(v.z);
  }
  void text(const std::string& s) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    value(s.size());
    bytes(s.data(), s.size());
  }
  std::uint64_t result() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

void mixSavedKeys(Fnv1a& h, PrefsStore& prefs) {
  const int mode = prefs.getInt(keys::kMode);
  const int subMode = prefs.getInt(keys::kSubMode);
  for (const char* key : {keys::kMode, keys::kSubMode, keys::kLevel, keys::kMyCar, keys::kTurnAround, keys::kRewind})
    h.value(prefs.getInt(key));
  h.value(prefs.getFloat(keys::kTargetTime));
  // The keys are built from the current mode and sub-mode, so records of other modes leave the
  // hash unchanged.
  for (int level = 1; level <= 10; ++level) {
    h.value(prefs.getInt(keys::starKey(mode, subMode, level)));
    h.value(prefs.getInt(keys::bestScoreKey(mode, subMode, level)));
    h.value(prefs.getFloat(keys::bestTimeKey(mode, subMode, level)));
  }
  for (int s = 1; s <= 5; ++s) {
    h.value(prefs.getInt(keys::unlockLevelKey(mode, s)));
    h.value(prefs.getInt(keys::subModeUnlockedKey(mode, s)));
    h.value(prefs.getInt(keys::freeUnlockKey(mode, s)));
  }
}

}  // namespace

std::uint64_t stateHash(Engine& engine) {
  Fnv1a h;
  engine.walkActive([&](SceneObject& o) {
    const RigidBody* body = o.getComponent<RigidBody>();
    if (!body) return;
    h.text(o.name());
    h.vec(o.transform().position());
    const Quat q = o.transform().rotation();
    for (float v : {q.w, q.x, q.y, q.z}) h.value(v);
    h.vec(body->velocity());
    h.vec(body->angularVelocity());
  });
  h.value(engine.time().frameCount());
  h.value(engine.time().time());
  if (const PlayArea* area = PlayArea::shared(engine).instance.get()) {
    h.value(area->TimerCounter);
    h.value(area->CurrentCheckPoint);
  }
  mixSavedKeys(h, engine.prefs());
  return h.result();
}

std::string stateHashText(std::uint64_t hash) {
  // Sixteen digits and the terminating zero; small values are padded with leading zeros.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace vm
