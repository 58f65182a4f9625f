// Queries: ray casts and overlaps against a layer mask.
#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsImpl {

// On success `out` points into colliders_, so the pointer must not be kept across anything that
// may grow or reorder that vector. On failure `out` is left unwritten, so callers may read it only
// after a true result.
bool PhysicsWorld::Eligible(const b2Fixture* f, uint32_t mask, const ColliderRec** out) const {
    if (IsOutline(KindOf(f))) return false;
    int slot = SlotOf(f);
    if (slot < 0 || static_cast<size_t>(slot) >= colliders_.size()) return false;
    const ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    if (!r.alive) return false;
    int layer = r.comp->gameObject()->layer;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. A collider on layer 3 passes only if the mask has bit 3, value 8.
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    if (r.comp->isTrigger && !Physics2D::queriesHitTriggers) return false;
    *out = &r;
    return true;
}

// Tests in the body's local frame, so the shape's vertices need no transforming; `d` takes only
// the rotation because it is a direction. A point within `tol` of the surface counts as inside
// only if the ray heads inward.
bool PhysicsWorld::StartsInside(const b2Fixture* f, b2Vec2 p, b2Vec2 d) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    b2Vec2 lp = b2MulT(xf, p);
    b2Vec2 ld = b2MulT(xf.q, d);
    const float tol = 1e-6f;
    if (f->GetType() == b2Shape::e_polygon) {
        auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
        for (int i = 0; i < poly->m_count; ++i) {
            // The signed distance from edge i, positive on the outer side. One edge with the point
            // clearly outside it settles the matter, since the polygon is convex.
            float s = b2Dot(poly->m_normals[i], lp - poly->m_vertices[i]);
            if (s > tol) return false;
            // On the right edge of a box the normal is (1, 0): a ray going left gives -1 and still
            // counts as starting inside, while one going right (1) or along the edge (0) does not.
            if (s > -tol && b2Dot(poly->m_normals[i], ld) >= 0) return false;
        }
        return true;
    }
    if (f->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(f->GetShape());
        b2Vec2 dd = lp - c->m_p;
        float dist = dd.Length();
        if (dist > c->m_radius + tol) return false;
        // `dd` points outward from the centre, so it serves as the unscaled surface normal; only
        // the sign of the dot product matters here.
        if (dist > c->m_radius - tol && b2Dot(dd, ld) >= 0) return false;
        return true;
    }
    // Edge and chain shapes enclose no area, so a ray cannot start inside them.
    return false;
}

// Gives each child of the shape its own proxy, in the still index for the level body's fixtures
// and in the moving index for others. Proxies carry no user data: the id is the index into
// `leaves`, which leads back to the fixture and child.
void PhysicsWorld::AddQueryProxies(b2Fixture* f) {
    if (UserOf(f) == 0 || IsOutline(KindOf(f))) return;
    auto& proxies = queryProxies_[f];
    proxies.index = f->GetBody() == levelBody_ ? kStillQueries : kMovingQueries;
    QueryIndex& q = queries_[proxies.index];
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, xf, i);
        int id = q.tree->CreateProxy(box, nullptr);
        // Tree ids are reused after a proxy is destroyed, so the table grows only when an id lies
        // past its end.
        if (q.leaves.size() <= static_cast<size_t>(id))
            q.leaves.resize(static_cast<size_t>(id) + 1);
        q.leaves[static_cast<size_t>(id)] = {f, i};
        proxies.ids.push_back(id);
        // Must follow the resize above, because AddToColumns sizes its `seen` stamps from the
        // length of `leaves`.
        if (proxies.index == kStillQueries) AddToColumns(id);
    }
}

namespace {
// The column holding x, or nothing for a coordinate no column can hold.
bool ColumnOf(float x, float width, int64_t& out) {
    // Floor, not truncation, so that columns left of zero stay distinct: with a width of 4, x = -1
    // falls in column -1 and x = 1 in column 0.
    float k = std::floor(x / width);
    // Written as a negated comparison so that NaN fails as well as infinity. The bound also keeps
    // the cast to int64_t defined and the later column subtractions far from overflow.
    if (!(std::fabs(k) < 1e15f)) return false;
    out = static_cast<int64_t>(k);
    return true;
}
}  // namespace

// Grows `cells` until it covers columns from..to, where cells[0] stands for column `first`.
// Returns false with nothing changed if the span would exceed kMaxColumns, which lets the caller
// put the entry elsewhere.
bool PhysicsWorld::Columns::Reach(int64_t from, int64_t to) {
    if (cells.empty()) {
        if (to - from >= kMaxColumns) return false;
        first = from;
        cells.resize(static_cast<size_t>(to - from + 1));
        return true;
    }
    int64_t size = static_cast<int64_t>(cells.size());
    int64_t lo = std::min(from, first), hi = std::max(to, first + size - 1);
    if (hi - lo >= kMaxColumns) return false;
    if (lo < first) {
        // Room for as many again in front, so that a level added leftwards costs no more
        // than one added rightwards.
        lo = std::max(std::min(lo, first - size), hi - kMaxColumns + 1);
        // With first = 0, 8 cells and a request for column -1, lo becomes -8 if the limit allows:
        // 8 empty cells go in front and the old ones keep their column numbers. The clamp by
        // kMaxColumns cannot raise lo above the requested column, because the span was checked
        // before.
        cells.insert(cells.begin(), static_cast<size_t>(first - lo), {});
        first = lo;
    }
    if (hi >= first + static_cast<int64_t>(cells.size()))
        cells.resize(static_cast<size_t>(hi - first + 1));
    return true;
}

// Files a still proxy under every column its fat box touches, or in the `wide` list if it spans
// too many columns, has unusable coordinates or lies too far from the rest. RayCastLevel looks
// through `wide` on each walk of the columns, so nothing filed there is missed.
void PhysicsWorld::AddToColumns(int id) {
    Columns& c = columns_;
    // One stamp per proxy id. RayCastLevel indexes `seen` without a bounds check, so it has to
    // cover each id before that id is filed.
    if (c.seen.size() < queries_[kStillQueries].leaves.size())
        c.seen.resize(queries_[kStillQueries].leaves.size(), 0);
    const b2AABB& box = queries_[kStillQueries].tree->GetFatAABB(id);
    int64_t from, to;
    if (!ColumnOf(box.lowerBound.x, kColumnWidth, from) ||
        !ColumnOf(box.upperBound.x, kColumnWidth, to) || to - from >= kWideColumns ||
        !c.Reach(from, to)) {
        c.wide.push_back({id, box});
        return;
    }
    // Cell(k) is used without a null check because Reach has just made room for the whole range.
    for (int64_t k = from; k <= to; ++k) c.Cell(k)->push_back({id, box});
}

// Works out the columns again from the fat box, so it relies on that box being the same as when
// the proxy was filed. It also has to run while the proxy still exists in the tree.
void PhysicsWorld::RemoveFromColumns(int id) {
    Columns& c = columns_;
    auto drop = [id](std::vector<ColumnEntry>& list) {
        size_t before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [id](const ColumnEntry& e) { return e.id == id; }),
                   list.end());
        return list.size() != before;
    };
    const b2AABB& box = queries_[kStillQueries].tree->GetFatAABB(id);
    int64_t from, to;
    bool found = false;
    if (ColumnOf(box.lowerBound.x, kColumnWidth, from) &&
        ColumnOf(box.upperBound.x, kColumnWidth, to) && to - from < kWideColumns)
        for (int64_t k = from; k <= to; ++k)
            if (auto* cell = c.Cell(k)) found = drop(*cell) || found;
    // A proxy that Reach once refused sits in `wide` even if its columns have come into being
    // since. Finding it in no column is therefore the sign to look there.
    if (!found) drop(c.wide);
}

namespace {

// A ray cut short at the nearest hit found so far, with the box around what is left of it.
struct ClippedRay {
    b2Vec2 p1, p2;
    float maxFraction;
    b2AABB segment;
    explicit ClippedRay(const b2RayCastInput& input)
        : p1(input.p1), p2(input.p2), maxFraction(input.maxFraction) {
        Clip();
    }
    // Has to follow every change of maxFraction, or the box tests would use a stale extent. For a
    // ray from (0, 0) to (10, 0) clipped at 0.3, the box runs from x = 0 to x = 3.
    void Clip() {
        b2Vec2 t = p1 + maxFraction * (p2 - p1);
        segment.lowerBound = b2Min(p1, t);
        segment.upperBound = b2Max(p1, t);
    }
    // Gives proxy `id` to the callback, as b2DynamicTree::RayCast does; false when the
    // callback ends the walk.
    template <class T>
    bool Offer(T& callback, int32 id) {
        b2RayCastInput sub;
        sub.p1 = p1;
        sub.p2 = p2;
        sub.maxFraction = maxFraction;
        float value = callback.RayCastCallback(sub, id);
        // Zero ends the walk, a positive value becomes the new clip, and a negative one leaves the
        // ray as it is and goes on.
        if (value == 0.0f) return false;
        if (value > 0.0f) {
            maxFraction = value;
            Clip();
        }
        return true;
    }
};

}  // namespace

template <class T>
void PhysicsWorld::RayCastLevel(T& callback, const b2RayCastInput& input) {
    // b2DynamicTree::RayCast on the proxies of the columns the ray crosses: a leaf's fat box
    // against the box of the ray clipped so far, then the callback. Its second test, the
    // ray's line against the box, is left out: a fat box reaches a margin past its shape,
    // so a leaf it would turn away is one the callback finds no hit in either.
    const QueryIndex& level = queries_[kStillQueries];
    ClippedRay ray(input);
    int64_t from, to;
    // A ray across very many columns, or with coordinates no column can hold, goes through the
    // tree instead. The callback is the same, so both ways feed the same result.
    if (!ColumnOf(ray.segment.lowerBound.x, kColumnWidth, from) ||
        !ColumnOf(ray.segment.upperBound.x, kColumnWidth, to) || to - from > 4 * kWideColumns) {
        level.tree->RayCast(&callback, input);
        return;
    }
    Columns& c = columns_;
    // A fresh number for each ray makes all earlier stamps invalid at once, so `seen` never has to
    // be cleared between rays.
    const uint64_t walk = ++c.walk;
    auto visit = [&](const ColumnEntry& e) {  // false: the callback ended the walk
        // A box filed under several columns comes up once for each of them; only the first visit
        // counts. That is enough even if the box test fails, since RaycastFirst's callback only
        // ever shortens the ray.
        if (c.seen[static_cast<size_t>(e.id)] == walk) return true;
        c.seen[static_cast<size_t>(e.id)] = walk;
        return !b2TestOverlap(e.box, ray.segment) || ray.Offer(callback, e.id);
    };
    for (const ColumnEntry& e : c.wide)
        if (!visit(e)) return;
    // Columns are taken left to right whatever the ray's direction, so the first hit offered need
    // not be the nearest. The callback has to compare hits itself.
    for (int64_t k = from; k <= to; ++k)
        if (auto* cell = c.Cell(k))
            for (const ColumnEntry& e : *cell)
                if (!visit(e)) return;
}

template <class T>
void PhysicsWorld::RayCastMoving(T& callback, const b2RayCastInput& input) {
    // The moving bodies' proxies are few and move every step: a look at each leaf's fat box
    // against the box of the ray clipped so far costs less than a walk of their tree, and
    // finds what the walk would (the callback keeps the nearest, the oldest of equals).
    const QueryIndex& moving = queries_[kMovingQueries];
    ClippedRay ray(input);
    for (size_t id = 0; id < moving.leaves.size(); ++id) {
        // RemoveQueryProxies empties the slots of destroyed proxies. They must be skipped before
        // GetFatAABB, which accepts only live ids.
        if (!moving.leaves[id].fixture) continue;
        const auto leaf = static_cast<int32>(id);
        if (!b2TestOverlap(moving.tree->GetFatAABB(leaf), ray.segment)) continue;
        if (!ray.Offer(callback, leaf)) return;
    }
}

// A fixture without proxies is ignored, so outlines and the like may be passed in. `f` serves only
// as a map key here.
void PhysicsWorld::RemoveQueryProxies(b2Fixture* f) {
    auto it = queryProxies_.find(f);
    if (it == queryProxies_.end()) return;
    QueryIndex& q = queries_[it->second.index];
    for (int id : it->second.ids) {
        // The order matters: the columns are found from the proxy's fat box, which is gone after
        // DestroyProxy, and the slot is emptied last so that the id can be reused.
        if (it->second.index == kStillQueries) RemoveFromColumns(id);
        q.tree->DestroyProxy(id);
        q.leaves[static_cast<size_t>(id)] = {};
    }
    queryProxies_.erase(it);
}

// Has to run before any index is read. Sync runs every time, but the proxies are re-placed only
// when the stale flag is set, so further queries with unchanged poses skip the loop over the
// bodies.
void PhysicsWorld::PrepareQueries() {
    Sync();
    if (!queryPosesStale_) return;
    queryPosesStale_ = false;
    // Resting level geometry is all on the level body, which never moves.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        // Skipping the level body also keeps the columns valid: they hold still proxies by the fat
        // box they had when filed, and MoveProxy could change that box.
        if (b == levelBody_) continue;
        const b2Transform& xf = b->GetTransform();
        // The body's last step of motion stretches its proxies ahead, so that a body running
        // along (by velocity or moved by code) is re-placed every few steps.
        size_t slot = static_cast<size_t>(b->GetUserData().pointer);
        // The slot's record is used only if it really belongs to this body; otherwise the motion
        // is estimated from the velocity. At 5 units a second and a step of 0.02, that estimate is
        // 0.1 units ahead.
        b2Vec2 ahead = slot < bodies_.size() && bodies_[slot].body == b
                           ? bodies_[slot].stepMotion
                           : static_cast<float>(Time::kFixedStep) * b->GetLinearVelocity();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            auto it = queryProxies_.find(f);
            if (it == queryProxies_.end()) continue;
            QueryIndex& q = queries_[it->second.index];
            for (int id : it->second.ids) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xf, q.leaves[static_cast<size_t>(id)].child);
                // MoveProxy leaves the tree alone while the old fat box still holds the new tight
                // one, so most small movements cost only this check.
                q.tree->MoveProxy(id, box, ahead);
            }
        }
    }
}

// Reports every query-visible fixture whose proxy overlaps `box` to q.ReportFixture.
template <class Q>
void PhysicsWorld::QueryTree(Q& q, const b2AABB& box) {
    // Turns proxy ids from the tree into fixtures for `q`. The trees store fattened boxes, so a
    // report means only that the fixture may overlap, and a shape with several children can be
    // reported more than once.
    struct Walk {
        const QueryIndex* index;
        Q* q;
        bool more = true;
        bool QueryCallback(int32 id) {
            more = q->ReportFixture(index->leaves[static_cast<size_t>(id)].fixture);
            return more;
        }
    } walk{nullptr, &q};
    for (const QueryIndex& index : queries_) {
        walk.index = &index;
        index.tree->Query(&walk, box);
        // The tree's Query returns nothing, so `more` carries the callback's wish to stop across
        // to the next index.
        if (!walk.more) return;
    }
}

// Checks and normalises a ray, then brings the indexes up to date; on false nothing was written or
// prepared. The !(x > 0) form turns away NaN too. An infinite distance is allowed and is cut to
// kMaxRayLength. A direction of (3, 4) has length 5 and gives d = (0.6, 0.8).
bool PhysicsWorld::RayInput(Vec2 origin, Vec2 dir, float& distance, Vec2& d) {
    float len = dir.Length();
    if (!(len > 0) || !std::isfinite(len) || !(distance > 0) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y))
        return false;
    PrepareQueries();
    distance = std::min(distance, Physics2D::kMaxRayLength);
    d = dir / len;
    return true;
}

// Colliders a ray from `p` along `d` starts in, each reported to `f`.
template <class F>
void PhysicsWorld::StartsIn(b2Vec2 p, b2Vec2 d, uint32_t mask, F&& f) {
    struct PointQuery : b2QueryCallback {
        PhysicsWorld* sys;
        b2Vec2 p, d;
        uint32_t mask;
        F* report;
        bool ReportFixture(b2Fixture* fx) override {
            const ColliderRec* r;
            if (sys->Eligible(fx, mask, &r) && StartsInside(fx, p, d)) (*report)(*r);
            return true;
        }
    } pq;
    pq.sys = this;
    pq.p = p;
    pq.d = d;
    pq.mask = mask;
    pq.report = &f;
    b2AABB box;
    // A small box instead of a bare point, wider than the 1e-6 tolerance in StartsInside, so that
    // shapes the point just touches are still found. StartsInside then decides exactly.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    QueryTree(pq, box);
}

// Every hit along a ray, clipped to the nearest so far unless `all`, each reported to `f`
// with its fraction.
template <class F>
void PhysicsWorld::HitsAlong(b2Vec2 p1, b2Vec2 p2, uint32_t mask, bool all, F&& f) {
    struct RayQuery {
        PhysicsWorld* sys;
        const QueryIndex* index;
        uint32_t mask;
        bool all;
        F* report;
        float clip = 1.0f;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            const QueryLeaf& leaf = index->leaves[static_cast<size_t>(proxyId)];
            const ColliderRec* r;
            if (!sys->Eligible(leaf.fixture, mask, &r)) return input.maxFraction;
            b2RayCastOutput out;
            if (!leaf.fixture->RayCast(&out, input, leaf.child)) return input.maxFraction;
            RaycastHit2D h;
            // Fractions refer to the full segment p1 to p2 even when maxFraction has clipped it,
            // so the point is interpolated between the unclipped ends.
            h.point = V((1.0f - out.fraction) * input.p1 + out.fraction * input.p2);
            h.normal = V(out.normal);
            h.fraction = out.fraction;
            h.collider = r->comp;
            (*report)(*r, h);
            if (!all) clip = out.fraction;
            // Returning the unchanged maxFraction keeps the ray at full length so that farther
            // hits are reported too; returning the hit's fraction drops whatever lies beyond it.
            return all ? input.maxFraction : out.fraction;
        }
    } rq;
    rq.sys = this;
    rq.mask = mask;
    rq.all = all;
    rq.report = &f;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    for (const QueryIndex& index : queries_) {
        rq.index = &index;
        // A hit at fraction 0.4 in the first index starts the second at 0.4. With `all` set, clip
        // stays 1 and both see the whole ray.
        input.maxFraction = rq.clip;
        index.tree->RayCast(&rq, input);
    }
}

RaycastHit2D PhysicsWorld::RaycastFirst(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
    Vec2 d;
    if (!RayInput(origin, dir, distance, d)) return {};
    // The oldest collider the ray starts in, else the nearest hit (the oldest of equals),
    // in one walk: every proxy around the start lies on the ray, so it is visited.
    struct Walk {
        PhysicsWorld* sys;
        const QueryIndex* index;
        uint32_t mask;
        b2AABB start;
        b2Vec2 p1, dir;
        float distance;
        const ColliderRec* inside = nullptr;
        const ColliderRec* best = nullptr;
        RaycastHit2D hit;
        float RayCastCallback(const b2RayCastInput& input, int32 id) {
            const QueryLeaf& leaf = index->leaves[static_cast<size_t>(id)];
            const ColliderRec* r;
            if (!sys->Eligible(leaf.fixture, mask, &r)) return input.maxFraction;
            // The cheap box test spares the exact one for proxies away from the origin, which are
            // most of those along a long ray.
            if (b2TestOverlap(index->tree->GetFatAABB(id), start) &&
                StartsInside(leaf.fixture, p1, dir)) {
                if (!inside || r->id < inside->id) inside = r;
                // From now on only proxies around the start matter.
                return std::numeric_limits<float>::min();
            }
            if (inside) return input.maxFraction;
            b2RayCastOutput out;
            if (!leaf.fixture->RayCast(&out, input, leaf.child)) return input.maxFraction;
            float at = out.fraction * distance;
            // The visiting order of proxies means nothing, so equal distances are settled by the
            // lower id to keep the result stable.
            if (!best || at < hit.distance || (at == hit.distance && r->id < best->id)) {
                best = r;
                hit.point = V((1.0f - out.fraction) * input.p1 + out.fraction * input.p2);
                hit.normal = V(out.normal);
                hit.fraction = out.fraction;
                hit.distance = at;
                hit.collider = r->comp;
            }
            return out.fraction;
        }
    } walk;
    walk.sys = this;
    walk.mask = mask;
    walk.p1 = B(origin);
    walk.dir = B(d);
    walk.distance = distance;
    walk.start.lowerBound = walk.p1 - b2Vec2(1e-4f, 1e-4f);
    walk.start.upperBound = walk.p1 + b2Vec2(1e-4f, 1e-4f);
    b2RayCastInput input;
    input.p1 = walk.p1;
    input.p2 = B(origin + d * distance);
    for (int k : {kStillQueries, kMovingQueries}) {
        const QueryIndex& index = queries_[k];
        walk.index = &index;
        // What the walk of the other tree found clips this one.
        input.maxFraction = walk.inside ? std::numeric_limits<float>::min()
                            : walk.best ? walk.hit.fraction
                                        : 1.0f;
        if (k == kStillQueries)
            RayCastLevel(walk, input);
        else
            RayCastMoving(walk, input);
    }
    // Checked before `hit`, because a surface hit may have been recorded before the enclosing
    // collider was visited. The normal faces back along the ray, as there is no surface to take it
    // from.
    if (walk.inside) {
        RaycastHit2D h;
        h.point = origin;
        h.normal = -d;
        h.collider = walk.inside->comp;
        return h;
    }
    return walk.hit;
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 dir, float distance,
                                                   uint32_t mask) {
    std::vector<RaycastHit2D> hits;
    Vec2 d;
    if (!RayInput(origin, dir, distance, d)) return hits;
    b2Vec2 p1 = B(origin), p2 = B(origin + d * distance);
    struct Found {
        uint64_t id;
        RaycastHit2D hit;
    };
    std::vector<Found> found;
    // Keeps one entry per collider, the nearest. If the ray starts in one fixture of a collider
    // and meets another of its fixtures at distance 3, the entry stays at distance 0.
    auto add = [&](const ColliderRec& r, RaycastHit2D h) {
        for (auto& f : found)
            if (f.id == r.id) {
                if (h.distance < f.hit.distance) f.hit = h;
                return;
            }
        found.push_back({r.id, h});
    };
    StartsIn(p1, B(d), mask, [&](const ColliderRec& r) {
        RaycastHit2D h;
        h.point = origin;
        h.normal = -d;
        h.distance = 0;
        h.fraction = 0;
        h.collider = r.comp;
        add(r, h);
    });
    HitsAlong(p1, p2, mask, true, [&](const ColliderRec& r, RaycastHit2D h) {
        // HitsAlong fills in only the fraction; `d` has unit length, so fraction times distance is
        // the length travelled.
        h.distance = h.fraction * distance;
        add(r, h);
    });
    // Nearest first, and by id where distances are equal, since std::sort alone gives no fixed
    // order for equals.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
        return a.id < b.id;
    });
    for (auto& f : found) hits.push_back(f.hit);
    return hits;
}

// `shape` must already be in world coordinates, as it is used with an identity transform, and only
// its child 0 is tested. `queryRadius` is its rounding, 0 for a polygon. Results come in ascending
// id order, at most one of them unless `all`.
std::vector<Collider2D*> PhysicsWorld::Overlap(const b2Shape& shape, float queryRadius,
                                               uint32_t mask, bool all) {
    std::vector<Collider2D*> out;
    PrepareQueries();
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    struct Query : b2QueryCallback {
        PhysicsWorld* sys;
        const b2Shape* shape;
        float radius;
        uint32_t mask;
        std::vector<const ColliderRec*> found;
        bool ReportFixture(b2Fixture* f) override {
            const ColliderRec* r;
            if (!sys->Eligible(f, mask, &r)) return true;
            // A collider can own several fixtures, and a fixture several proxies; once it has been
            // found, further distance tests are pointless.
            for (auto* g : found)
                if (g == r) return true;
            b2Transform id;
            id.SetIdentity();
            float other = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0;
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2DistanceInput in;
                in.proxyA.Set(shape, 0);
                in.proxyB.Set(f->GetShape(), i);
                in.transformA = id;
                in.transformB = f->GetBody()->GetTransform();
                // Without radii Box2D measures between bare cores: centres for circles, outlines
                // for polygons. Its polygon skin is thus left out, and real circle radii are added
                // back by hand below.
                in.useRadii = false;
                b2SimplexCache cache;
                // b2Distance reads the cache as a starting guess, so the count has to be 0 on a
                // first call.
                cache.count = 0;
                b2DistanceOutput o;
                b2Distance(&o, &cache, &in);
                // Circles of radius 0.5 and 0.7 with centres 1.2 apart just touch and count as
                // overlapping; the small margin absorbs rounding.
                if (o.distance <= radius + other + 1e-6f) {
                    found.push_back(r);
                    break;
                }
            }
            return true;
        }
    } q;
    q.sys = this;
    q.shape = &shape;
    q.radius = queryRadius;
    q.mask = mask;
    QueryTree(q, box);
    std::sort(q.found.begin(), q.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    // The lowest id is known only after all candidates have been seen, so asking for a single
    // result shortens the output and not the search.
    for (auto* r : q.found) {
        out.push_back(r->comp);
        if (!all) break;
    }
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 p, uint32_t mask) {
    std::vector<Collider2D*> out;
    PrepareQueries();
    struct Query : b2QueryCallback {
        PhysicsWorld* sys;
        b2Vec2 p;
        uint32_t mask;
        std::vector<const ColliderRec*> found;
        bool ReportFixture(b2Fixture* f) override {
            const ColliderRec* r;
            // The box query only gathers candidates; TestPoint decides, with the fixture's current
            // body transform.
            if (sys->Eligible(f, mask, &r) && f->TestPoint(p)) found.push_back(r);
            return true;
        }
    } q;
    q.sys = this;
    q.p = B(p);
    q.mask = mask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    QueryTree(q, box);
    std::sort(q.found.begin(), q.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    for (auto* r : q.found) out.push_back(r->comp);
    return out;
}

}  // namespace Engine::PhysicsImpl

namespace Engine {

using PhysicsImpl::B;
using PhysicsImpl::Sys;

// Read by Eligible for every candidate, so a change takes effect with the next query and needs no
// rebuilding of the indexes.
bool Physics2D::queriesHitTriggers = true;

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    return Sys().RaycastFirst(origin, direction, distance, mask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t mask) {
    return Sys().RaycastAll(origin, direction, distance, mask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask) {
    auto v = Sys().OverlapPoint(point, mask);
    // The list is sorted by id, so where several colliders cover the point, the one with the
    // lowest id is returned.
    return v.empty() ? nullptr : v.front();
}

namespace {
std::vector<Collider2D*> CircleQuery(Vec2 center, float radius, uint32_t mask, bool all) {
    // A radius of 0 is allowed and acts as a point test; negative, NaN and infinite input gives an
    // empty result before Box2D sees it.
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) ||
        !std::isfinite(center.y))
        return {};
    b2CircleShape c;
    c.m_p = B(center);
    c.m_radius = radius;
    // The radius is passed twice on purpose: inside the shape it widens the bounding box that
    // picks candidates, and as queryRadius it enters the distance test, which ignores shape radii.
    return Sys().Overlap(c, radius, mask, all);
}

std::vector<Collider2D*> BoxQuery(Vec2 center, Vec2 size, float angle, uint32_t mask, bool all) {
    // Unlike the circle's radius, a size of 0 is refused on either axis. `angle` is in degrees and
    // is converted for Box2D below.
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(angle))
        return {};
    b2PolygonShape box;
    // SetAsBox takes half extents. The lower bound keeps a very thin box from collapsing to a
    // line: with a slop of 0.005, a width of 0.002 gives a half width of 0.005 instead of 0.001.
    box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop),
                 B(center), angle * kDeg2Rad);
    return Sys().Overlap(box, 0, mask, all);
}
}  // namespace

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
    auto v = CircleQuery(center, radius, mask, false);
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
    return CircleQuery(center, radius, mask, true);
}
Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t mask) {
    auto v = BoxQuery(center, size, angle, mask, false);
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  uint32_t mask) {
    return BoxQuery(center, size, angle, mask, true);
}

}  // namespace Engine
