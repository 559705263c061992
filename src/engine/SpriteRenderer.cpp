/*
 * Works out where and how large a sprite lies in the world, keeping the result until the object's
 * transform version changes.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/SortingLayers.h"

namespace Engine {

void SpriteRenderer::SetSortingLayer(const std::string& name) {
    _sortingLayerIndex = SortingLayers::IndexOrDefault(name);
    // Reads the name back from the index, so an unknown layer is stored as "Default" and the two
    // fields agree.
    _sortingLayerName = std::string(SortingLayers::NameOf(_sortingLayerIndex));
}

Vec2 SpriteRenderer::LocalDrawSize() const {
    // An explicit size counts only when both sides are positive; otherwise the picture's own size
    // applies.
    if (_size.x > 0.0f && _size.y > 0.0f) {
        return _size;
    }
    return _sprite.WorldSize();
}

const SpriteRenderer::Placement& SpriteRenderer::WorldPlacement() const {
    const SceneObject& o = Object();
    const std::uint32_t version = o.TransformVersion();
    // The version covers the transform alone; a change of sprite, size or offset shows only once
    // `_placementKept` is cleared.
    if (_placementKept && version == _placementVersion) {
        return _placement;
    }
    const Vec2 local = LocalDrawSize();
    // Leads from the pivot to the centre: pivot (0, 0) with size 2 × 1 gives (1, 0.5).
    const Vec2 pivotShift{(0.5f - _sprite.pivot.x) * local.x, (0.5f - _sprite.pivot.y) * local.y};
    const Vec3 scale = o.WorldScale();
    Placement& p = _placement;
    p.center = o.LocalToWorld(Vec3(_offset + pivotShift)).XY();
    // Sizes stay positive under a negative scale; the mirror flags below carry its sign.
    p.size = {std::abs(local.x * scale.x), std::abs(local.y * scale.y)};
    p.rotation = o.WorldRotation();
    p.halfExtents = RotatedHalfExtents(p.size, p.rotation);
    p.unitsPerPixel = {std::abs(scale.x) / _sprite.pixelsPerUnit, std::abs(scale.y) / _sprite.pixelsPerUnit};
    p.mirroredX = scale.x < 0.0f;
    p.mirroredY = scale.y < 0.0f;
    _placementVersion = version;
    _placementKept = true;
    return _placement;
}

}  // namespace Engine
