/*
 * Turns Bullet's contact manifolds into enter and exit calls on components. After a step,
 * deliverEvents builds a sorted list of touching pairs, compares it with the previous one and
 * queues the differences, then hands them out one by one. Handlers run in the middle of that and
 * may make a collider leave, so endTouches and the delivery loop share the queue, its cursor and
 * the delivering flag. Both lists must stay sorted by touchLess for the comparison to work.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace vm {

namespace {

using Touch = ContactTracker::Touch;
using EventKind = ContactTracker::EventKind;

/// Manifold points farther apart than this are near, not touching.
constexpr btScalar kTouchDistance = 0.001f;

Touch makeTouch(ColliderRecord* a, ColliderRecord* b) {
  // Bullet may list the two in either order; putting the lower id first makes 7 with 3 and 3 with
  // 7 the same touch.
  if (a->id > b->id) std::swap(a, b);
  return {a, b, a->role == ColliderRole::Trigger || b->role == ColliderRole::Trigger};
}

/// By pair, then kind: a collider that turns into a trigger ends one touch and begins another.
bool touchLess(const Touch& x, const Touch& y) {
  // Comparing ids rather than addresses keeps the event order independent of where the records
  // were allocated.
  if (x.a->id != y.a->id) return x.a->id < y.a->id;
  if (x.b->id != y.b->id) return x.b->id < y.b->id;
  return x.trigger < y.trigger;
}

void deliverTo(SceneObject& target, EventKind kind, const Contact& contact) {
  if (target.isDestroyed() || !target.activeInHierarchy()) return;
  Engine& engine = target.engine();
  const auto components = target.components();  // a handler may add or remove components
  for (const auto& c : components) {
    // A handler called earlier in this loop may have destroyed a component that is still in the
    // copied list.
    if (c->isDestroyed()) continue;
    switch (kind) {
      case EventKind::TriggerExit:
        engine.runHook(*c, "OnTriggerExit", [&] { c->OnTriggerExit(contact); });
        break;
      case EventKind::TriggerEnter:
        engine.runHook(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(contact); });
        break;
      case EventKind::CollisionEnter:
        engine.runHook(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(contact); });
        break;
    }
  }
}

/// Tells `self`'s object, and its body's object if that is another one, about `other`.
void deliverSide(const ColliderRecord& self, const ColliderRecord& other, EventKind kind) {
  SceneObject& otherObject = other.collider->object();
  const Contact contact{other.collider, &otherObject, &otherObject.tag()};
  SceneObject& own = self.collider->object();
  deliverTo(own, kind, contact);
  if (self.body && self.body->alive) {
    SceneObject& bodyObject = self.body->rb->object();
    // With the collider on a child of the body's object both objects are told; when they are the
    // same object it must hear only once.
    if (&bodyObject != &own) deliverTo(bodyObject, kind, contact);
  }
}

void deliverPair(const Touch& t, EventKind kind) {
  deliverSide(*t.a, *t.b, kind);
  // The first side's handlers may have removed either collider, in which case the second side is
  // not told by this event.
  if (t.a->alive && t.b->alive) deliverSide(*t.b, *t.a, kind);
}

}  // namespace

void ContactTracker::deliverEvents(btCollisionDispatcher& dispatcher) {
  std::vector<Touch> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // A positive distance is a gap and a negative one is penetration: 0.0005 still counts as
      // touching, 0.002 does not.
      if (p.getDistance() > kTouchDistance) continue;
      // A body's shape is made of several colliders, and the point's child index picks the one
      // that was hit.
      ColliderRecord* a = colliderOf(m->getBody0(), p.m_index0);
      ColliderRecord* b = colliderOf(m->getBody1(), p.m_index1);
      if (a && b && a != b) now.push_back(makeTouch(a, b));
    }
  }
  // One pair can have several contact points and so appear several times. Sorting puts the copies
  // side by side for unique, and set_difference below needs the same order.
  std::sort(now.begin(), now.end(), touchLess);
  now.erase(std::unique(now.begin(), now.end()), now.end());

  pending_.clear();
  std::vector<Touch> changed;
  // Pairs in the old list but not in the new one have ended. With 1-2 and 1-3 before and 1-3 and
  // 2-4 now, 1-2 ends here and 2-4 begins below. Ended collisions that are not triggers queue
  // nothing.
  std::set_difference(touching_.begin(), touching_.end(), now.begin(), now.end(), std::back_inserter(changed),
                      touchLess);
  for (const Touch& t : changed)
    if (t.trigger) pending_.push_back({t, EventKind::TriggerExit});
  changed.clear();
  std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(changed),
                      touchLess);
  for (const Touch& t : changed)
    if (t.trigger) pending_.push_back({t, EventKind::TriggerEnter});
  for (const Touch& t : changed)
    if (!t.trigger) pending_.push_back({t, EventKind::CollisionEnter});
  // Stored before any handler runs, so that endTouches, when called from one, removes pairs from
  // the current list.
  touching_ = std::move(now);

  // While this is set, endTouches takes the entries after the cursor as not yet delivered.
  delivering_ = true;
  for (pendingCursor_ = 0; pendingCursor_ < pending_.size(); ++pendingCursor_) {
    const PendingEvent e = pending_[pendingCursor_];
    // The alive flags can be read even for colliders that have left, because their records are
    // kept until delivery ends.
    if (e.cancelled || !e.touch.a->alive || !e.touch.b->alive) continue;
    deliverPair(e.touch, e.kind);
  }
  pending_.clear();
  delivering_ = false;
}

void ContactTracker::endTouches(const ColliderRecord& record) {
  std::vector<Touch> exits;
  // Events of this step not handed out yet: an overlap nobody heard of needs no exit;
  // an exit still waiting goes out now, while the collider can still be named.
  for (std::size_t k = pendingCursor_ + 1; delivering_ && k < pending_.size(); ++k) {
    PendingEvent& e = pending_[k];
    if (e.cancelled || (e.touch.a != &record && e.touch.b != &record)) continue;
    e.cancelled = true;
    // An ended pair is no longer in touching_, so the loop below would not find it.
    if (e.kind == EventKind::TriggerExit) exits.push_back(e.touch);
  }
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->a != &record && it->b != &record) {
      ++it;
      continue;
    }
    // Copied first, since erasing invalidates what the iterator points to.
    const Touch t = *it;
    it = touching_.erase(it);
    // An enter event still waiting means nobody was told of the overlap. The search ignores the
    // cancelled flag on purpose: the loop above has just cancelled this record's waiting events.
    const bool unannounced = delivering_ && std::any_of(pending_.begin() + static_cast<long>(pendingCursor_ + 1),
                                                        pending_.end(), [&](const PendingEvent& e) {
                                                          return e.touch == t && e.kind == EventKind::TriggerEnter;
                                                        });
    if (t.trigger && !unannounced) exits.push_back(t);
  }
  // The exits were gathered first because these handlers may come back into the tracker and change
  // its lists.
  for (const Touch& t : exits) {
    const ColliderRecord& other = t.a == &record ? *t.b : *t.a;
    if (!other.alive) continue;
    deliverSide(other, record, EventKind::TriggerExit);
    deliverSide(record, other, EventKind::TriggerExit);
  }
}

void ContactTracker::forget(const ColliderRecord& record) {
  // Removal keeps the order of the remaining pairs, so the list is still sorted for the next
  // step's comparison.
  std::erase_if(touching_, [&](const Touch& t) { return t.a == &record || t.b == &record; });
}

}  // namespace vm
