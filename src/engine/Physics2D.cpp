/*
 * Answers which colliders contain a point, from a list that colliders enter through `Join` and
 * leave through `Leave`. Each listed collider carries a pointer back to this object, its slot in
 * the list and a join number, and these must change together with the list. The three queries
 * share `HitsBefore`, so they agree on which hit comes first. The batch query puts bounds into a
 * temporary grid to cut down the candidates, but the collider's own test still decides.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Engine {

void Physics2D::OnCreate() {
    GetScene().SetService<Physics2D>(this);
    // Colliders enabled before the service existed could not join by themselves.
    std::vector<BoxCollider2D*> found;
    for (const auto& root : GetScene().Roots()) {
        root->GetComponentsInChildren<BoxCollider2D>(found, false);
    }
    for (BoxCollider2D* c : found) {
        // A collider that already has a physics object keeps it.
        if (c->IsActiveAndEnabled() && c->_physics == nullptr) {
            Join(*c);
        }
    }
}

void Physics2D::OnDestroy() {
    // The back pointers must be cleared while the list still exists, or the colliders would keep
    // pointing at a destroyed object.
    for (BoxCollider2D* c : _colliders) {
        c->_physics = nullptr;
    }
    _colliders.clear();
    // Another instance may have taken over the service meanwhile; its registration is left alone.
    if (GetScene().Service<Physics2D>() == this) {
        GetScene().SetService<Physics2D>(nullptr);
    }
}

void Physics2D::Join(BoxCollider2D& collider) {
    if (collider._physics == this) {
        return;
    }
    if (collider._physics) {
        collider._physics->Leave(collider);
    }
    collider._physics = this;
    collider._slot = _colliders.size();
    // The number grows and is not reused, so a collider that leaves and joins again ranks behind
    // the others at equal z.
    collider._joinOrder = _nextJoinOrder++;
    _colliders.push_back(&collider);
}

void Physics2D::Leave(BoxCollider2D& collider) {
    if (collider._physics != this) {
        return;
    }
    // Constant-time removal: the last collider fills the gap and learns its new slot. Removing A
    // from [A, B, C] gives [C, B], so list position says nothing about join order; `_joinOrder`
    // does.
    const std::size_t slot = collider._slot;
    if (slot < _colliders.size() && _colliders[slot] == &collider) {
        _colliders[slot] = _colliders.back();
        _colliders[slot]->_slot = slot;
        _colliders.pop_back();
    }
    collider._physics = nullptr;
}

namespace {
// Nearer the viewer first, then earlier joined.
bool HitsBefore(float az, std::uint64_t aOrder, float bz, std::uint64_t bOrder) {
    return az != bz ? az < bz : aOrder < bOrder;
}
}  // namespace

BoxCollider2D* Physics2D::OverlapPoint(Vec2 worldPoint, LayerMask mask) const {
    BoxCollider2D* best = nullptr;
    float bestZ = 0.0f;
    for (BoxCollider2D* c : _colliders) {
        if (!mask.Contains(c->Object().Layer()) || !c->ContainsWorldPoint(worldPoint)) {
            continue;
        }
        const float z = c->Object().WorldPosition().z;
        if (!best || HitsBefore(z, c->_joinOrder, bestZ, best->_joinOrder)) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint, LayerMask mask) const {
    std::vector<std::pair<float, BoxCollider2D*>> hits;
    for (BoxCollider2D* c : _colliders) {
        if (mask.Contains(c->Object().Layer()) && c->ContainsWorldPoint(worldPoint)) {
            hits.emplace_back(c->Object().WorldPosition().z, c);
        }
    }
    // Join numbers differ within the list, so equal z still gives one definite order.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return HitsBefore(a.first, a.second->_joinOrder, b.first, b.second->_joinOrder);
    });
    std::vector<BoxCollider2D*> out;
    out.reserve(hits.size());
    for (const auto& h : hits) {
        out.push_back(h.second);
    }
    return out;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointBatch(const std::vector<Vec2>& worldPoints,
                                                         LayerMask mask) const {
    struct Candidate {
        BoxCollider2D* collider;
        float z;
    };
    std::vector<Candidate> candidates;
    std::vector<Rect> bounds;
    float sizeSum = 0.0f;
    for (BoxCollider2D* c : _colliders) {
        if (mask.Contains(c->Object().Layer())) {
            // z is read once here, and `bounds` stays parallel to `candidates` by index.
            candidates.push_back({c, c->Object().WorldPosition().z});
            bounds.push_back(c->WorldBounds());
            sizeSum += std::max(bounds.back().w, bounds.back().h);
        }
    }
    std::vector<BoxCollider2D*> out(worldPoints.size(), nullptr);
    if (candidates.empty()) {
        return out;
    }
    // Buckets about the size of an average collider; colliders spanning many buckets are
    // checked for every point instead.
    const float bucket = std::max(sizeSum / float(candidates.size()), 1e-3f);
    // Floor rather than truncation, so that -0.5 and 0.5 do not share bucket 0 at size 1.
    auto key = [bucket](float x, float y) {
        return Vec2Int{std::int32_t(std::floor(x / bucket)), std::int32_t(std::floor(y / bucket))};
    };
    static constexpr long long MAX_BUCKETS_PER_COLLIDER = 64;
    std::unordered_map<Vec2Int, std::vector<std::size_t>, Vec2IntHash> grid;
    std::vector<std::size_t> large;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Padded a little: the exact test may accept a point on an edge that rounding put
        // just outside the bounds.
        const Rect& b = bounds[i];
        const float pad = bucket * 1e-3f;
        const Vec2Int lo = key(b.x - pad, b.y - pad), hi = key(b.x + b.w + pad, b.y + b.h + pad);
        const long long span = (long long)(hi.x - lo.x + 1) * (long long)(hi.y - lo.y + 1);
        if (span > MAX_BUCKETS_PER_COLLIDER) {
            large.push_back(i);
            continue;
        }
        for (std::int32_t x = lo.x; x <= hi.x; ++x) {
            for (std::int32_t y = lo.y; y <= hi.y; ++y) {
                // A collider is listed in every bucket its padded bounds touch, so a point needs
                // to look only in its own bucket and in `large`.
                grid[{x, y}].push_back(i);
            }
        }
    }
    for (std::size_t p = 0; p < worldPoints.size(); ++p) {
        const Vec2 point = worldPoints[p];
        // Pointing into `candidates` works because that vector no longer grows.
        const Candidate* best = nullptr;
        auto consider = [&](std::size_t i) {
            const Candidate& c = candidates[i];
            if (!c.collider->ContainsWorldPoint(point)) {
                return;
            }
            if (!best || HitsBefore(c.z, c.collider->_joinOrder, best->z, best->collider->_joinOrder)) {
                best = &c;
            }
        };
        auto it = grid.find(key(point.x, point.y));
        if (it != grid.end()) {
            for (std::size_t i : it->second) {
                consider(i);
            }
        }
        for (std::size_t i : large) {
            consider(i);
        }
        out[p] = best ? best->collider : nullptr;
    }
    return out;
}

}  // namespace Engine
