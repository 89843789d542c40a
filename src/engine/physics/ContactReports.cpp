// Contact-start, contact-end, trigger-stay and trigger-exit reports: the touching pairs of
// this step, from Bullet's contact manifolds, diffed with the pairs of the
// step before.
#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/WorldState.hpp"

namespace quendrel::physics_detail {
namespace {

// The report kinds travel as plain ints beside their pair in the event list; deliver() switches on
// them to pick the callback.
enum Report { kContactStart, kContactEnd, kTriggerStay, kTriggerExit };

// The body a world object counts as: its own, or the owner of its collider, so a trigger volume
// riding on a car resolves to the car. Null for a collider without a rigid body.
BodyEntry* bodyOf(const WorldObject& w) { return w.body ? w.body : (w.collider ? w.collider->owner : nullptr); }

// Null counts as not dynamic, so callers can pass a collider that has no body.
bool isDynamic(const BodyEntry* b) { return b && !b->component->isKinematic(); }

}  // namespace

// Fills the list with one entry per touching pair, sorted by key. deliverReports() walks two such
// lists side by side, so both the order and the uniqueness matter.
void WorldState::collectPairs(std::vector<TouchPair>& out) {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // Bullet can keep a manifold while two objects are merely near each other; without contact
        // points they do not touch.
        if (n == 0) continue;
        auto* w0 = static_cast<WorldObject*>(m->getBody0()->getUserPointer());
        auto* w1 = static_cast<WorldObject*>(m->getBody1()->getUserPointer());
        if (!w0 || !w1) continue;
        BodyEntry* b0 = bodyOf(*w0);
        BodyEntry* b1 = bodyOf(*w1);
        if (b0 && b0 == b1) continue;  // a body's own trigger volume
        // Contact distance is negative when shapes overlap, so the smallest is the deepest: of
        // 0.01, -0.03 and -0.01 the second point is taken. That one point supplies the colliders,
        // position and normal for the whole manifold.
        int deepest = 0;
        for (int j = 1; j < n; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        ColliderEntry* c0 = colliderFor(m->getBody0(), pt.m_index0);
        ColliderEntry* c1 = colliderFor(m->getBody1(), pt.m_index1);
        if (!c0 || !c1) continue;
        const bool trigger = c0->isTrigger || c1->isTrigger;
        // Touches worth a report: a trigger volume with a body, or a contact
        // with at least one simulated body (not kinematic against static).
        if (trigger ? (!b0 && !b1) : (!isDynamic(b0) && !isDynamic(b1))) continue;

        TouchPair p;
        // Bullet may list the two objects in either order, so the lower id goes first to give the
        // same key in each step: ids 7 and 3 give lo 3, hi 7 and key (3 << 32) | 7. The ids are
        // those of the world objects, so several child colliders of one body touching the same
        // thing share a key.
        const bool swap = w1->id < w0->id;
        const std::uint64_t lo = swap ? w1->id : w0->id, hi = swap ? w0->id : w1->id;
        p.key = (lo << 32) | hi;
        // The place in gathering order breaks ties between equal keys, since std::sort does not
        // keep their order.
        p.seen = static_cast<std::uint32_t>(out.size());
        p.a = swap ? c1->component : c0->component;
        p.b = swap ? c0->component : c1->component;
        // The entry ids are kept so that pairAlive() can later tell whether a collider still has
        // the entry that touched.
        p.entryA = swap ? c1->id : c0->id;
        p.entryB = swap ? c0->id : c1->id;
        p.trigger = trigger;
        // The surface points on the two sides lie apart by the contact distance; their midpoint
        // favours neither side.
        p.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body1 toward body0.
        p.normal = fromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        out.push_back(std::move(p));
    }
    // In place (a stable sort would take a buffer every step); the first seen of a key wins.
    std::sort(out.begin(), out.end(), [](const TouchPair& x, const TouchPair& y) {
        return x.key != y.key ? x.key < y.key : x.seen < y.seen;
    });
    out.erase(
        std::unique(out.begin(), out.end(), [](const TouchPair& x, const TouchPair& y) { return x.key == y.key; }),
        out.end());
}

// Both colliders must still exist, be placed in the world under the same entry, and sit on objects
// that are not destroyed. The id check turns down a collider whose entry has been replaced since
// the touch.
bool WorldState::pairAlive(const TouchPair& p) const {
    auto alive = [](const Ref<Collider>& ref, std::uint32_t id) {
        Collider* c = ref.get();
        if (!c) return false;
        const ColliderEntry* e = c->link_.get();
        return e && e->alive && e->placed && e->id == id && !c->object().isDestroyed();
    };
    return alive(p.a, p.entryA) && alive(p.b, p.entryB);
}

// Tells one side of the pair about the other; deliverReports() calls it once per side.
void WorldState::deliver(int kind, const TouchPair& p, bool sideA) {
    if (!pairAlive(p)) return;
    Collider* self = sideA ? p.a.get() : p.b.get();
    Collider* other = sideA ? p.b.get() : p.a.get();
    const ColliderEntry* selfEntry = self->link_.get();
    const ColliderEntry* otherEntry = other->link_.get();
    Ref<SceneObject> receivers[2] = {&self->object(), nullptr};
    // The second receiver stays null when the body sits on the collider's own object, so those
    // components are not told twice.
    if (selfEntry->owner && &selfEntry->owner->component->object() != &self->object())
        receivers[1] = &selfEntry->owner->component->object();

    Contact contact;
    contact.thisCollider = self;
    contact.otherCollider = other;
    contact.otherObject = otherEntry->owner ? &otherEntry->owner->component->object() : &other->object();
    contact.point = p.point;
    // The stored normal points from b toward a, which is already "other toward this" for side a;
    // side b needs it reversed.
    contact.normal = sideA ? p.normal : -p.normal;
    if (kind == kContactStart) {
        const Vec3 selfVelocity = selfEntry->owner ? selfEntry->owner->approachVelocity : Vec3{0.f};
        const Vec3 otherVelocity = otherEntry->owner ? otherEntry->owner->approachVelocity : Vec3{0.f};
        // Positive when the sides approach. With normal (0, 1, 0), this side falling at (0, -5, 0)
        // and the other at rest, the difference is (0, 5, 0) and the result 5. Separating sides
        // give a negative value, clamped to 0.
        const float closing = glm::dot(otherVelocity - selfVelocity, contact.normal);
        contact.impactSpeed = std::isfinite(closing) ? std::max(0.f, closing) : 0.f;
    }
    // The contact holds a raw pointer; this Ref lets the check before each call notice that the
    // other object has gone.
    const Ref<SceneObject> otherObject = contact.otherObject;

    for (const Ref<SceneObject>& receiver : receivers) {
        SceneObject* r = receiver.get();
        if (!r) continue;
        r->runtime().forEachParticipating(*r, [&](Component& c) {
            // Each call may switch off or destroy anything, this pair included.
            if (!pairAlive(p) || r->isDestroyed() || !otherObject) return;
            switch (kind) {
                case kContactStart:
                    c.onContactStart(contact);
                    break;
                case kContactEnd:
                    c.onContactEnd(contact);
                    break;
                case kTriggerStay:
                    c.onTriggerStay(*other);
                    break;
                case kTriggerExit:
                    c.onTriggerExit(*other);
                    break;
            }
        });
    }
}

// Merges the sorted pairs of the last step and this one by key. With previous keys 3 and 5 and
// current keys 5 and 8, pair 3 has ended, 5 goes on and 8 is new.
void WorldState::deliverReports() {
    current_.clear();
    collectPairs(current_);
    std::vector<std::pair<int, TouchPair>> events;
    events.swap(events_);  // a report that steps the world again gets a fresh list
    events.clear();
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            events.emplace_back(previous_[i].trigger ? kTriggerExit : kContactEnd, previous_[i]);
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            // A new trigger overlap is just remembered in this step; its stay reports begin with
            // the next one.
            if (!current_[j].trigger) events.emplace_back(kContactStart, current_[j]);
            ++j;
        } else {
            // A solid contact that goes on makes no report.
            if (current_[j].trigger) events.emplace_back(kTriggerStay, current_[j]);
            ++i;
            ++j;
        }
    }
    // This must precede the callbacks: a step run from inside one then compares against the pairs
    // of this step.
    previous_.swap(current_);
    delivering_ = true;
    for (const auto& [kind, pair] : events) {
        // If the first side's components destroy or switch off a collider of the pair, pairAlive()
        // drops the second call.
        deliver(kind, pair, true);
        deliver(kind, pair, false);
    }
    delivering_ = false;
    // Handing the emptied vector back keeps its capacity for the next step.
    events.clear();
    events_.swap(events);
}

}  // namespace quendrel::physics_detail
