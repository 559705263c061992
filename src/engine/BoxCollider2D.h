#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Physics2D;

/// A rectangle that point queries can hit: `Size()` wide and high around `Offset()` in its
/// object's local space, so it moves, turns and scales with the object.
///
/// The object's `Layer()` (0..31) decides which queries see it. The collider joins the scene's
/// `Physics2D` while it is enabled and its object active, and leaves when that ends.
class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : _size(size), _offset(offset) {}

    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) { _offset = offset; }

    /// Whether a world point lies inside (edges included).
    bool ContainsWorldPoint(Vec2 world) const;
    /// The world-space bounding rectangle.
    Rect WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    Vec2 _size{1.0f, 1.0f};
    Vec2 _offset{};
    Physics2D* _physics = nullptr;  // the service this collider joined, if any
    std::size_t _slot = 0;          // index in that service's list
    std::uint64_t _joinOrder = 0;
};

}  // namespace Engine
