/*
 * Tests points against a box that moves with its object and keeps the box listed with the scene's
 * physics service while enabled. Point tests run in local space, so rotation needs no special
 * handling; the world bounds go the other way and transform the corners.
 */
#include "engine/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Engine {

bool BoxCollider2D::ContainsWorldPoint(Vec2 world) const {
    const SceneObject& o = Object();
    const Vec3 scale = o.WorldScale();
    // A flattened object has no inverse transform to bring the point into local space.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;
    }
    const Vec2 local = o.WorldToLocal(Vec3(world)).XY() - _offset;
    return std::abs(local.x) <= _size.x * 0.5f && std::abs(local.y) <= _size.y * 0.5f;
}

Rect BoxCollider2D::WorldBounds() const {
    const SceneObject& o = Object();
    const Vec2 h = _size * 0.5f;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        // All four corners are needed because rotation can make any of them the extreme: a 1 by 1
        // box turned 45 degrees has bounds about 1.41 wide.
        const Vec2 w = o.LocalToWorld(Vec3(corners[i] + _offset)).XY();
        minX = i == 0 ? w.x : std::min(minX, w.x);
        minY = i == 0 ? w.y : std::min(minY, w.y);
        maxX = i == 0 ? w.x : std::max(maxX, w.x);
        maxY = i == 0 ? w.y : std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void BoxCollider2D::OnEnable() {
    if (auto* physics = GetScene().Service<Physics2D>()) {
        physics->Join(*this);
    }
}

void BoxCollider2D::OnDisable() {
    if (_physics) {
        _physics->Leave(*this);
    }
}

}  // namespace Engine
