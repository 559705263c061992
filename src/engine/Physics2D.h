#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class BoxCollider2D;

/// A set of the 32 collider layers, one bit per layer index.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers) {
            m.bits |= Bit(l);
        }
        return m;
    }
    /// Layers outside 0..31 belong to no mask.
    constexpr bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < 32 ? (1u << std::uint32_t(layer)) : 0u;
    }
};

/// The scene's point queries against its 2D colliders. Add it to one object of the scene: it
/// registers itself as the scene's `Physics2D` service while it exists, and picks up colliders
/// that were enabled before it.
///
/// Order of hits: the collider whose object is nearest the viewer comes first — the lowest
/// world z, since the camera looks from negative z — and among equal z the one that joined
/// first (colliders join when enabled). `OverlapPoint` returns the first of that order.
///
/// Single queries test every registered collider against the point; colliders are not indexed,
/// so positions can change at any moment without telling anyone. For many points at once (a
/// scan over the whole grid) use `OverlapPointBatch`, which indexes the colliders for the one
/// call and costs about as much as a few single queries.
class Physics2D : public Component {
public:
    /// The first collider containing the point on a layer of the mask, or null.
    BoxCollider2D* OverlapPoint(Vec2 worldPoint, LayerMask mask = LayerMask::All()) const;
    /// Every collider containing the point on a layer of the mask, in hit order.
    std::vector<BoxCollider2D*> OverlapPointAll(Vec2 worldPoint, LayerMask mask = LayerMask::All()) const;
    /// `OverlapPoint` for each point, in the same order; the answers are those of single queries.
    std::vector<BoxCollider2D*> OverlapPointBatch(const std::vector<Vec2>& worldPoints,
                                                  LayerMask mask = LayerMask::All()) const;
    std::size_t ColliderCount() const { return _colliders.size(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class BoxCollider2D;
    void Join(BoxCollider2D& collider);
    void Leave(BoxCollider2D& collider);

    std::vector<BoxCollider2D*> _colliders;
    std::uint64_t _nextJoinOrder = 1;
};

}  // namespace Engine
