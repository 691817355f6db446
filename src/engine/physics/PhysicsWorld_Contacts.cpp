// Contact pairs after a step, and the trigger / collision callbacks.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// m. A trigger pair overlaps while its shapes are within this of each other.
constexpr float kTriggerTouch = 1e-3f;
// m. A solid pair starts touching within kContactStart and stays touching up to kContactKeep
// (Bullet's contact breaking threshold), so a body resting on the floor does not fire again.
constexpr float kContactStart = 0.01f;
constexpr float kContactKeep = 0.02f;

// One pair's points of this step, folded together. `lo` and `hi` are slot numbers ordered by
// creation id, so `lo` may be the larger number. The half-open range `begin` to `end` stays valid
// only while rawContacts is neither re-sorted nor refilled.
struct CurrentPair {
    PhysicsWorld::Impl::PairKey key;
    int lo = -1, hi = -1;
    size_t begin = 0, end = 0;  // range in rawContacts
    float minDistance = 0.0f;
    bool trigger = false;
};

}  // namespace

// A body's solids are kept in compound child order, so the contact's child index picks the
// collider directly. A lone solid has no compound around it and its index may name no child, hence
// the fallback to the only solid. With several solids an index out of range gives -1, and
// CollectEvents drops the point.
int PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* obj, int index) const {
    const int slot = obj->getUserIndex();
    if (obj->getUserIndex2() == kColliderObject) return slot;
    if (obj->getUserIndex2() != kBodyObject) return -1;
    const std::vector<int>& solids = bodies[static_cast<size_t>(slot)].solids;
    if (index >= 0 && static_cast<size_t>(index) < solids.size()) return solids[static_cast<size_t>(index)];
    return solids.size() == 1 ? solids.front() : -1;
}

// For a dynamic body the stored velocityBefore is used, because Bullet's current value already
// contains the response to the contact being reported. A collider without a body counts as
// standing still.
Vector3 PhysicsWorld::Impl::BodyVelocity(int ci) const {
    const int owner = colliders[static_cast<size_t>(ci)].owner;
    if (owner < 0) return Vector3{0.0f};
    const BodySlot& b = bodies[static_cast<size_t>(owner)];
    if (!b.body) return Vector3{0.0f};
    return b.kinematic ? ToGlm(b.body->getLinearVelocity()) : b.velocityBefore;
}

// Turns Bullet's manifolds into sorted contacts, folds them into touching pairs, then compares
// those with `pairs` to find what began and what ended. It updates `pairs` itself but calls no
// component; Deliver does that from `out`.
void PhysicsWorld::Impl::CollectEvents(std::vector<Event>& out) {
    // 1. Every manifold point, named by the two colliders (a compound point names its child).
    rawContacts.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            // The widest of the three distances is applied first, since no pair can qualify
            // through a point this far off. The narrower limits need the pair's kind and history,
            // known only in part 2.
            if (pt.getDistance() >= kContactKeep) continue;
            const int ca = ResolveCollider(a, pt.m_index0);
            const int cb = ResolveCollider(b, pt.m_index1);
            if (ca < 0 || cb < 0 || ca == cb) continue;
            const ColliderSlot& sa = colliders[static_cast<size_t>(ca)];
            const ColliderSlot& sb = colliders[static_cast<size_t>(cb)];
            if (!sa.collider || !sb.collider) continue;
            RawContact rc;
            // Order follows creation ids, not slots, which are reused. With id 12 in slot 0 and id
            // 7 in slot 5 the key is {7, 12}, `lo` is 5 and `hi` is 0.
            const bool aIsLo = sa.id < sb.id;
            rc.key = aIsLo ? PairKey{sa.id, sb.id} : PairKey{sb.id, sa.id};
            rc.lo = aIsLo ? ca : cb;
            rc.hi = aIsLo ? cb : ca;
            rc.distance = pt.getDistance();
            rc.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            rc.normalTowardsLo = aIsLo ? ToGlm(pt.m_normalWorldOnB) : -ToGlm(pt.m_normalWorldOnB);
            rawContacts.push_back(rc);
        }
    }
    // Sorting makes each pair's points adjacent for the grouping below and puts the keys in the
    // ascending order that the merge with `pairs` relies on.
    std::stable_sort(rawContacts.begin(), rawContacts.end(),
                     [](const RawContact& x, const RawContact& y) { return x.key < y.key; });

    // 2. One entry per collider pair that counts as touching.
    std::vector<CurrentPair> current;
    for (size_t i = 0; i < rawContacts.size();) {
        CurrentPair p;
        p.key = rawContacts[i].key;
        p.lo = rawContacts[i].lo;
        p.hi = rawContacts[i].hi;
        p.begin = i;
        p.minDistance = rawContacts[i].distance;
        while (i < rawContacts.size() && rawContacts[i].key == p.key) {
            p.minDistance = std::min(p.minDistance, rawContacts[i].distance);
            ++i;
        }
        p.end = i;
        const ColliderSlot& lo = colliders[static_cast<size_t>(p.lo)];
        const ColliderSlot& hi = colliders[static_cast<size_t>(p.hi)];
        // Both owners are -1 for two colliders without bodies, so equality alone would wrongly
        // discard such a pair.
        if (lo.owner >= 0 && lo.owner == hi.owner) continue;
        // Bullet filters a body by the union of its solids' layers, so a point may exist between
        // two colliders whose own layers ignore each other.
        if (!Physics::LayerSetsCollide(LayerMask::Bit(lo.layer), LayerMask::Bit(hi.layer))) continue;
        if ((lo.exclude & LayerMask::Bit(hi.layer)) || (hi.exclude & LayerMask::Bit(lo.layer))) continue;
        p.trigger = lo.isTrigger || hi.isTrigger;
        if (p.trigger) {
            if (!(lo.owner >= 0 || lo.moved || hi.owner >= 0 || hi.moved)) continue;
            if (p.minDistance >= kTriggerTouch) continue;
        } else {
            // At 0.015 m a pair that was already touching stays, while a new one has to wait until
            // it is closer than 0.01 m. A pair that was a trigger pair until now counts as new.
            const auto it = pairs.find(p.key);
            const bool wasTouching = it != pairs.end() && !it->second.trigger;
            if (p.minDistance >= (wasTouching ? kContactKeep : kContactStart)) continue;
        }
        current.push_back(p);
    }

    // 3. Compare with the pairs of the previous step.
    std::vector<Event> exits, enters, collisions;
    auto exitOf = [&](const PairKey& key) {
        Event e;
        e.kind = EventKind::TriggerExit;
        e.key = key;
        return e;
    };
    auto it = pairs.begin();
    size_t k = 0;
    // Solid pairs, and trigger pairs whose enter was never delivered, end silently. The returned
    // iterator is the next entry, as erasing invalidates the old one.
    auto endEntry = [&](std::map<PairKey, PairEntry>::iterator entry) {
        if (entry->second.trigger && entry->second.announced) exits.push_back(exitOf(entry->first));
        return pairs.erase(entry);
    };
    // Both sequences ascend by key, so one walk suffices. With {1,2},{1,5} stored and {1,5},{2,3}
    // current, {1,2} ends, {1,5} stays untouched and {2,3} begins.
    while (it != pairs.end() || k < current.size()) {
        if (k >= current.size() || (it != pairs.end() && it->first < current[k].key)) {
            it = endEntry(it);
            continue;
        }
        const CurrentPair& p = current[k++];
        if (it != pairs.end() && it->first == p.key) {
            if (it->second.trigger == p.trigger) {
                ++it;
                continue;
            }
            // The pair still touches but has switched between trigger and solid: the old entry
            // ends and a fresh one starts below.
            it = endEntry(it);
        }
        PairEntry entry;
        entry.trigger = p.trigger;
        // A new number for each beginning lets Deliver tell this entry from a later one with the
        // same key.
        entry.generation = nextGeneration++;
        // `it` is the first entry beyond the new key, which makes it the right hint; std::next
        // returns to it, so the walk does not visit the new entry.
        it = std::next(pairs.emplace_hint(it, p.key, entry));
        Event e;
        e.kind = p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
        e.key = p.key;
        e.generation = entry.generation;
        e.lo = colliders[static_cast<size_t>(p.lo)].collider;
        e.hi = colliders[static_cast<size_t>(p.hi)].collider;
        if (!p.trigger) {
            const ColliderSlot& lo = colliders[static_cast<size_t>(p.lo)];
            const ColliderSlot& hi = colliders[static_cast<size_t>(p.hi)];
            for (size_t r = p.begin; r < p.end; ++r) {
                const RawContact& rc = rawContacts[r];
                e.contacts.push_back({rc.point, rc.normalTowardsLo, rc.distance, lo.collider, hi.collider});
            }
            e.relativeVelocity = BodyVelocity(p.hi) - BodyVelocity(p.lo);
        }
        (p.trigger ? enters : collisions).push_back(std::move(e));
    }

    // The colliders of an exit are looked up by id: they are all still registered.
    if (!exits.empty()) {
        for (const ColliderSlot& s : colliders) {
            if (!s.collider) continue;
            for (Event& e : exits) {
                if (e.key.lo == s.id) e.lo = s.collider;
                if (e.key.hi == s.id) e.hi = s.collider;
            }
        }
    }
    out.reserve(exits.size() + enters.size() + collisions.size());
    for (auto* group : {&exits, &enters, &collisions})
        for (Event& e : *group) out.push_back(std::move(e));
}

// The ids are looked up among the slots, so the leaving collider must still be in its slot when
// this runs; otherwise its side stays unset and Deliver skips the exit.
void PhysicsWorld::Impl::EndPairsOf(uint64_t id, std::vector<Event>& out) {
    std::vector<PairKey> ended;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.lo != id && it->first.hi != id) {
            ++it;
            continue;
        }
        if (it->second.trigger && it->second.announced) ended.push_back(it->first);
        // Erased before any callback runs, so a nested removal cannot end the same pair twice.
        it = pairs.erase(it);
    }
    if (ended.empty()) return;
    for (const PairKey& key : ended) {
        Event e;
        e.kind = EventKind::TriggerExit;
        e.key = key;
        out.push_back(std::move(e));
    }
    for (const ColliderSlot& s : colliders) {
        if (!s.collider) continue;
        for (Event& e : out) {
            if (e.key.lo == s.id) e.lo = s.collider;
            if (e.key.hi == s.id) e.hi = s.collider;
        }
    }
}

namespace {

// Every component of the collider's object, then of its body's object when that is another one.
std::vector<Ref<Component>> Receivers(Collider& c) {
    // A snapshot of references, because callbacks may add or destroy components while the list is
    // being walked.
    std::vector<Ref<Component>> out;
    for (const auto& comp : c.gameObject().components()) out.emplace_back(comp.get());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        for (const auto& comp : rb->gameObject().components()) out.emplace_back(comp.get());
    return out;
}

}  // namespace

void PhysicsWorld::Impl::Deliver(std::vector<Event>& events) {
    for (Event& e : events) {
        const bool enter = e.kind != EventKind::TriggerExit;
        auto stillPaired = [&] {
            const auto it = pairs.find(e.key);
            return it != pairs.end() && it->second.generation == e.generation;
        };
        if (enter) {
            if (!e.lo || !e.hi || !stillPaired()) continue;
            // Set before the first callback: if that callback removes one of the colliders,
            // EndPairsOf then sees an announced pair and produces its exit.
            pairs.find(e.key)->second.announced = true;
        }
        for (int side = 0; side < 2; ++side) {
            // Checked again for the second side, as the first side's callbacks may have destroyed
            // a collider or ended the pair. An exit has no entry left to check, so it needs only
            // both colliders.
            if (!e.lo || !e.hi || (enter && !stillPaired())) break;
            Collider& me = side == 0 ? *e.lo : *e.hi;
            Collider& other = side == 0 ? *e.hi : *e.lo;
            // Skips this side only; the other may still be active and is told.
            if (!me.gameObject().activeInHierarchy()) continue;
            Collision collision;
            if (e.kind == EventKind::CollisionEnter) {
                collision.collider = &other;
                collision.gameObject = &other.gameObject();
                collision.rigidbody = other.attachedRigidbody();
                collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
                collision.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                collision.contacts = e.contacts;
                // Contacts are stored as seen from `lo`, so the `hi` side gets a copy with normals
                // and collider roles swapped.
                if (side == 1)
                    for (ContactPoint& cp : collision.contacts) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
            }
            for (const Ref<Component>& r : Receivers(me)) {
                Component* comp = r.get();
                // As with Update, a component waiting for its destruction hears nothing more (this
                // also keeps a closing scene quiet).
                if (!comp || comp->IsDestroyPending()) continue;
                // An earlier receiver may have destroyed either collider, which would leave
                // `other` and the collision's pointers dangling.
                if (!e.lo || !e.hi) break;
                switch (e.kind) {
                    case EventKind::TriggerEnter: comp->OnTriggerEnter(other); break;
                    case EventKind::TriggerExit: comp->OnTriggerExit(other); break;
                    case EventKind::CollisionEnter: comp->OnCollisionEnter(collision); break;
                }
            }
        }
    }
}

}  // namespace engine
