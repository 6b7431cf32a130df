/*
 * Compares the collider pairs touching after this step with those of the step before and reports
 * the differences to components. collect() must run first: it moves the current map into the
 * previous one, fills a new one from Bullet's manifolds and queues events. dispatch() then tells
 * both sides of each pair. Since hooks may remove objects, queued events hold Refs and copied
 * names, which are resolved again at each delivery.
 */
#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

namespace party {
namespace {

// Packs index and generation into one sortable number: index 5 with generation 2 gives 5 * 2^32 +
// 2 = 21474836482. A different generation at the same index is therefore a different key.
std::uint64_t keyOf(Handle h) {
  return (std::uint64_t{h.index} << 32) | h.generation;
}

Collider* colliderOf(const btCollisionObject& object, int childIndex, const Registry& registry) {
  const btCollisionShape* shape = bullet::partShape(object, childIndex);
  if (!shape) return nullptr;
  // Null when the handle no longer resolves or names something other than a Collider; collect()
  // then skips the point.
  return dynamic_cast<Collider*>(registry.components.resolve(bullet::shapeHandle(*shape)));
}

// Calls fn on every live component of the object, over a snapshot: hooks may add or remove.
template <class Fn>
void forEachLiveOn(const Ref<SceneObject>& target, Fn fn) {
  SceneObject* o = target.get();
  if (!o) return;
  std::vector<Ref<Component>> snapshot;
  snapshot.reserve(o->components().size());
  for (const auto& c : o->components()) snapshot.emplace_back(c.get());
  for (const auto& ref : snapshot)
    if (Component* c = ref.get(); c && c->isLive()) fn(*c);
}

}  // namespace

ContactTracker::Side ContactTracker::sideOf(Collider& collider) {
  Side s;
  s.collider = Ref<Collider>(&collider);
  s.object = collider.object().ref();
  if (RigidBody* body = collider.attachedBody()) {
    s.body = Ref<RigidBody>(body);
    // Left empty when body and collider share an object, so deliver() does not call that object's
    // hooks twice.
    if (&body->object() != &collider.object()) s.bodyObject = body->object().ref();
  }
  s.name = collider.object().name();
  s.tag = collider.object().tag();
  return s;
}

void ContactTracker::collect(btDispatcher& dispatcher, const Registry& registry) {
  previous_ = std::move(current_);
  current_.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* a = colliderOf(*m->getBody0(), p.m_index0, registry);
      Collider* b = colliderOf(*m->getBody1(), p.m_index1, registry);
      if (!a || !b || (a->attachedBody() && a->attachedBody() == b->attachedBody())) continue;
      Vec3 normal = bullet::toVec(p.m_normalWorldOnB);  // from b towards a
      // The smaller key goes first, so a pair has the same map key whichever order Bullet lists it
      // in. The normal has to flip with the swap to keep pointing from b to a.
      if (keyOf(b->handle()) < keyOf(a->handle())) {
        std::swap(a, b);
        normal = -normal;
      }
      const Key key{keyOf(a->handle()), keyOf(b->handle())};
      // One entry per pair: the first accepted point supplies position and normal, and further
      // points, even from another manifold, are dropped.
      if (current_.count(key)) continue;
      // A new pair needs a real touch; one already touching lasts while Bullet keeps any point.
      if (p.getDistance() > 0.0f && !previous_.count(key)) continue;
      Pair& pair = current_[key];
      pair.a = sideOf(*a);
      pair.b = sideOf(*b);
      pair.trigger = a->isTrigger() || b->isTrigger();
      pair.point = bullet::toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      pair.normal = normal;
    }
  }
  events_.clear();
  for (const auto& [key, pair] : current_) {
    const bool was = previous_.count(key) != 0;
    if (pair.trigger) {
      if (!was) events_.push_back({Kind::Enter, pair});
    } else {
      // A solid pair touching in steps 1 and 2 but not in 3 yields Begin, Stay, End. A trigger
      // pair yields one Enter in step 1, and another if it parts and meets again.
      events_.push_back({was ? Kind::Stay : Kind::Begin, pair});
    }
  }
  for (const auto& [key, pair] : previous_)
    if (!pair.trigger && !current_.count(key)) events_.push_back({Kind::End, pair});
}

void ContactTracker::dispatch() {
  // Taken out of the member before any hook runs, so the loop walks a list that hooks cannot
  // reach.
  const auto events = std::move(events_);
  events_.clear();
  for (const Event& e : events) {
    deliver(e.kind, e.pair.a, e.pair.b, e.pair.point, e.pair.normal);
    deliver(e.kind, e.pair.b, e.pair.a, e.pair.point, -e.pair.normal);
  }
}

void ContactTracker::deliver(Kind kind, const Side& self, const Side& other, const Vec3& point, const Vec3& normal) {
  // An end is still told when the other side is gone; a begin, stay or entry is not.
  if (!self.object || (kind != Kind::End && !other.collider)) return;
  const Contact contact{other.collider, other.object, other.body, other.name, other.tag, self.collider, point, normal};
  for (const Ref<SceneObject>* target : {&self.object, &self.bodyObject}) {
    forEachLiveOn(*target, [&](Component& c) {
      switch (kind) {
        case Kind::Begin:
          // Checked again for each component, because a hook called just before may have removed
          // the other collider.
          if (other.collider) c.OnContactBegin(contact);
          break;
        case Kind::Stay:
          if (other.collider) c.OnContactStay(contact);
          break;
        case Kind::End:
          c.OnContactEnd(contact);
          break;
        case Kind::Enter:
          if (Collider* o = other.collider.get()) c.OnTriggerEnter(*o);
          break;
      }
    });
  }
}

}  // namespace party
