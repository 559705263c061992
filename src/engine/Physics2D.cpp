#include "engine/Physics2D.h"

#include <algorithm>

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
        if (c->IsActiveAndEnabled() && c->_physics == nullptr) {
            Join(*c);
        }
    }
}

void Physics2D::OnDestroy() {
    for (BoxCollider2D* c : _colliders) {
        c->_physics = nullptr;
    }
    _colliders.clear();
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
    collider._joinOrder = _nextJoinOrder++;
    _colliders.push_back(&collider);
}

void Physics2D::Leave(BoxCollider2D& collider) {
    if (collider._physics != this) {
        return;
    }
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

}  // namespace Engine
