// Contacts: Box2D contacts gathered into start, continue and end messages per pair.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsImpl {

// Turns touching Box2D contacts into start, continue and end messages. Gather fills now_ with one
// entry per receiver and other, found or made by NowEntry; DispatchContacts compares these with
// prev_, the pairs of the last dispatch, and Deliver sends the outcome. Entries past nowCount_ are
// leftovers kept for their buffers. EndPairsOf closes the pairs of a single collider outside that
// comparison, and Filter decides which fixtures may touch. prev_ must stay sorted by key, because
// FindPrev does a binary search on it.
PairNow& PhysicsWorld::NowEntry(const PairKey& key, int recv, int rep, bool trigger) {
    for (size_t i = 0; i < nowCount_; ++i)
        if (now_[i].key == key) return now_[i];
    if (nowCount_ == now_.size()) now_.emplace_back();
    PairNow& e = now_[nowCount_++];
    e.key = key;
    e.recv = {recv, colliders_[static_cast<size_t>(recv)].id};
    e.rep = {rep, colliders_[static_cast<size_t>(rep)].id};
    e.trigger = trigger;
    e.contacts.clear();
    return e;
}

// Merged colliders go by their class, so a body sliding from one piece to the next stays in one
// pair and gets no end and new start. Receiver 7 on pieces 3 and 4 of class 2 has the key {7,
// kClassBit | 2} for both. The bit keeps class numbers apart from collider ids.
PairKey PhysicsWorld::KeyFor(int recv, int other) const {
    const ColliderRec& o = colliders_[static_cast<size_t>(other)];
    return {colliders_[static_cast<size_t>(recv)].id,
            o.merged ? (kClassBit | static_cast<uint64_t>(o.classId)) : o.id};
}

void PhysicsWorld::Gather() {
    nowCount_ = 0;
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists contacts whose bounding boxes merely overlap; those are not touching
        // yet.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        int a = SlotOf(fa), b = SlotOf(fb);
        if (!Rec(a) || !Rec(b)) continue;
        bool trigger = fa->IsSensor() || fb->IsSensor();
        b2WorldManifold wm;
        int count = 0;
        const b2Manifold* m = c->GetManifold();
        // Sensors have no contact points in Box2D, so trigger pairs are recorded with an empty
        // list.
        if (!trigger) {
            c->GetWorldManifold(&wm);
            count = m->pointCount;
        }
        // Each contact is recorded twice, once with either collider as the receiver, so both sides
        // get a message.
        for (int side = 0; side < 2; ++side) {
            int recv = side == 0 ? a : b, other = side == 0 ? b : a;
            // Contacts with the same key add their points to one entry, whose rep is the first
            // piece found. The reference holds only until the next NowEntry call, which may grow
            // now_ and move its entries.
            PairNow& e = NowEntry(KeyFor(recv, other), recv, other, trigger);
            for (int i = 0; i < count; ++i) {
                ContactPoint2D p;
                p.point = V(wm.points[i]);
                // Box2D's normal points from A to B.
                p.normal = side == 0 ? -V(wm.normal) : V(wm.normal);
                p.separation = wm.separations[i];
                p.normalImpulse = m->points[i].normalImpulse;
                p.tangentImpulse = m->points[i].tangentImpulse;
                e.contacts.push_back(p);
            }
        }
    }
}

// Slots are reused, so the id must match as well: a collider that took over the slot is not the
// one the pair meant.
Collider2D* PhysicsWorld::Live(Ref2 r) const {
    const ColliderRec* c = Rec(r.slot);
    return c && c->id == r.id ? c->comp : nullptr;
}

Rigidbody2D* PhysicsWorld::BodyOf(Ref2 r) const {
    const ColliderRec* c = Rec(r.slot);
    if (!c || c->id != r.id || c->bodySlot < 0) return nullptr;
    return bodies_[static_cast<size_t>(c->bodySlot)].comp;
}

// Sends one message to the receiving collider's object and then to its body's object, if that is a
// different one. A receiver that is gone gets nothing. If the other collider is gone, a collision
// message still goes out with a null collider.
void PhysicsWorld::Deliver(Ref2 recv, Ref2 rep, bool trigger, Msg msg,
                           const std::vector<ContactPoint2D>* contacts) {
    Collider2D* self = Live(recv);
    Collider2D* other = Live(rep);
    if (!self) return;
    GameObject* obj = self->gameObject();
    Rigidbody2D* selfBody = BodyOf(recv);
    GameObject* bodyObj = selfBody ? selfBody->gameObject() : nullptr;
    // Taken before any handler runs: a handler may destroy the body's object, and the token still
    // tells whether it is alive when the pointer no longer can.
    std::shared_ptr<LifeToken> bodyToken = bodyObj ? bodyObj->lifeToken() : nullptr;
    if (trigger) {
        // Trigger handlers take the other collider by reference, so without one there is nothing
        // to send.
        if (!other) return;
        auto call = [&](Component& c) {
            if (msg == Msg::Enter)
                c.OnTriggerEnter2D(*other);
            else if (msg == Msg::Stay)
                c.OnTriggerStay2D(*other);
            else
                c.OnTriggerExit2D(*other);
        };
        SendTo(obj, call);
        // The first handler may have destroyed the other collider or the body's object, so both
        // are checked again.
        if (bodyObj && bodyObj != obj && bodyToken->alive && Live(rep) == other)
            SendTo(bodyObj, call);
        return;
    }
    Collision2D col;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = BodyOf(rep);
    col.otherRigidbody = selfBody;
    col.gameObject = other ? other->gameObject() : nullptr;
    // A collider without a body counts as standing still: other at 2 and self at -3 along x give
    // 5.
    Vec2 vOther = col.rigidbody ? col.rigidbody->velocity() : Vec2{};
    Vec2 vSelf = selfBody ? selfBody->velocity() : Vec2{};
    col.relativeVelocity = vOther - vSelf;
    // The points go in a buffer kept from the last message (a message sent from inside a
    // handler finds it taken and makes its own).
    col.contacts.swap(contactBuffer_);
    col.contacts.clear();
    if (contacts) {
        col.contacts.assign(contacts->begin(), contacts->end());
        for (auto& p : col.contacts) {
            p.collider = other;
            p.otherCollider = self;
        }
    }
    auto call = [&](Component& c) {
        if (msg == Msg::Enter)
            c.OnCollisionEnter2D(col);
        else if (msg == Msg::Stay)
            c.OnCollisionStay2D(col);
        else
            c.OnCollisionExit2D(col);
    };
    SendTo(obj, call);
    if (bodyObj && bodyObj != obj && bodyToken->alive) SendTo(bodyObj, call);
    // Hands the buffer back so that the next message can reuse its memory.
    contactBuffer_.swap(col.contacts);
}

// The pointer leads into prev_ and must not be kept across a message, since a handler can change
// that list.
PairState* PhysicsWorld::FindPrev(const PairKey& key) {
    auto it = std::lower_bound(prev_.begin(), prev_.end(), key,
                               [](const PairState& s, const PairKey& k) { return s.key < k; });
    return it != prev_.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::DispatchContacts() {
    Gather();
    // Sorts indices rather than the entries, which carry their contact lists with them.
    order_.resize(nowCount_);
    for (size_t i = 0; i < nowCount_; ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(),
              [&](size_t a, size_t b) { return now_[a].key < now_[b].key; });
    // Lists kept from the last step; a dispatch from inside a handler makes its own.
    Scratch scratch;
    std::swap(scratch, scratch_);
    auto &next = scratch.next, &exits = scratch.exits;
    auto &enters = scratch.enters, &stays = scratch.stays;
    next.clear();
    enters.clear();
    stays.clear();
    exits.clear();
    next.reserve(nowCount_);
    // Both lists are sorted by key, so one pass side by side sorts the pairs out. With 2 and 5
    // before and 5 and 9 now, 2 ends, 5 continues and 9 starts.
    size_t pi = 0;
    for (size_t k : order_) {
        const PairNow& e = now_[k];
        while (pi < prev_.size() && prev_[pi].key < e.key) exits.push_back(prev_[pi++]);
        PairState s;
        s.key = e.key;
        s.recv = e.recv;
        s.rep = e.rep;
        s.trigger = e.trigger;
        // A pair known from last time whose start was not delivered goes to the starts again, so
        // no continue message comes before a start.
        if (pi < prev_.size() && prev_[pi].key == e.key) {
            s.entered = prev_[pi].entered;
            ++pi;
            (s.entered ? stays : enters).push_back(k);
        } else {
            enters.push_back(k);
        }
        next.push_back(s);
    }
    while (pi < prev_.size()) exits.push_back(prev_[pi++]);
    // The new list takes over before any message, so a collider removed by a handler has its pairs
    // taken out of the current list.
    prev_.swap(next);
    // Starts, then continues, then ends: a body crossing from one piece to another
    // sees the new contact before the old one ends.
    // Each pair is copied out before its message: a handler may step the world again.
    PairNow& e = scratch.pair;
    for (size_t k : enters) {
        e = now_[k];
        // An earlier handler may have ended this pair by removing one of its colliders; it must
        // not get a message after that.
        if (!FindPrev(e.key)) continue;
        Deliver(e.recv, e.rep, e.trigger, Msg::Enter, &e.contacts);
        // Looked up afresh because the handler may have dropped the pair or rearranged the list.
        if (PairState* s = FindPrev(e.key)) s->entered = true;
    }
    for (size_t k : stays) {
        e = now_[k];
        if (!FindPrev(e.key)) continue;
        Deliver(e.recv, e.rep, e.trigger, Msg::Stay, &e.contacts);
    }
    // These are copies, so handlers that change prev_ do not disturb the loop. A pair that never
    // got its start gets no end either.
    for (const PairState& s : exits)
        if (s.entered) Deliver(s.recv, s.rep, s.trigger, Msg::Exit, nullptr);
    std::swap(scratch, scratch_);
}

// Looks for another piece of the class that the receiver still touches, leaving out the one being
// removed. Returns its slot, or -1 if there is none.
int PhysicsWorld::OtherPieceOfClass(const ColliderRec& recv, int classId, int removed) {
    b2Body* body = recv.fixtureBody;
    if (!body) return -1;
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        if (!c->IsTouching()) continue;
        b2Fixture* mine = c->GetFixtureA()->GetBody() == body ? c->GetFixtureA() : c->GetFixtureB();
        b2Fixture* theirs = mine == c->GetFixtureA() ? c->GetFixtureB() : c->GetFixtureA();
        // A body may carry fixtures of several colliders, and only the receiver's own count. The
        // subtraction gives its slot, so recv must be an element of colliders_ and not a copy.
        if (SlotOf(mine) != static_cast<int>(&recv - colliders_.data())) continue;
        int s = SlotOf(theirs);
        const ColliderRec* o = Rec(s);
        if (o && s != removed && o->merged && o->classId == classId) return s;
    }
    return -1;
}

// Call it while the slot still holds the collider's record, as the id is read from there.
void PhysicsWorld::EndPairsOf(int slot) {
    uint64_t id = colliders_[static_cast<size_t>(slot)].id;
    std::vector<PairState> ended;
    size_t keep = 0;
    for (size_t i = 0; i < prev_.size(); ++i) {
        PairState& s = prev_[i];
        bool involved = s.key.recv == id || s.key.other == id;
        // The pair is with a whole class and this collider only stands for it. If the receiver
        // also touches another piece, that one takes over without a message: with 3 removed and 4
        // still touched, rep becomes 4. Otherwise the pair ends.
        if (!involved && (s.key.other & kClassBit) && s.rep.id == id) {
            const ColliderRec* recv = Rec(s.recv.slot);
            int other =
                recv ? OtherPieceOfClass(*recv, static_cast<int>(s.key.other & ~kClassBit), slot)
                     : -1;
            if (other >= 0) {
                s.rep = {other, colliders_[static_cast<size_t>(other)].id};
            } else {
                involved = true;
            }
        }
        // Closes the gaps in place and keeps the order, so prev_ stays sorted. A changed rep does
        // not affect the key.
        if (involved)
            ended.push_back(s);
        else
            prev_[keep++] = s;
    }
    prev_.resize(keep);
    // Messages go out only once prev_ is complete again, because a handler may remove colliders or
    // step the world.
    for (const PairState& s : ended)
        if (s.entered) Deliver(s.recv, s.rep, s.trigger, Msg::Exit, nullptr);
}

// Box2D does not ask the filter again about an existing contact unless it is flagged, so a changed
// layer rule would miss pairs already touching. The flags take effect in the next step.
void PhysicsWorld::FlagAllContacts() {
    // Contacts only exist with moving bodies; refiltering their fixtures covers all.
    for (auto& b : bodies_)
        if (b.alive)
            for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::Proxy || kb == Kind::Proxy) return false;
    // Either fixture can be the outline, as Box2D promises no order, so the question is asked both
    // ways.
    if (IsOutline(ka) && !OutlineFor(ka, b)) return false;
    if (IsOutline(kb) && !OutlineFor(kb, a)) return false;
    const ColliderRec* ra = sys_.Rec(SlotOf(a));
    const ColliderRec* rb = sys_.Rec(SlotOf(b));
    // Equal records mean two fixtures of the same collider, which must not collide with each
    // other.
    if (!ra || !rb || ra == rb) return false;
    return sys_.Collides(ra->comp->gameObject()->layer, rb->comp->gameObject()->layer);
}

}  // namespace Engine::PhysicsImpl
