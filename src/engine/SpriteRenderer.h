#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace Engine {

/// How a sprite fills its size: stretched as a whole, or nine-sliced so its borders keep their
/// pixel size (bars, panels, frames).
enum class SpriteDrawMode { Simple, Sliced };

/// Draws one sprite at its object's transform.
///
/// The drawn size is the sprite's own world size, or `Size()` when one is set (sliced sprites
/// normally set one), times the object's world scale. `Offset()` moves the picture from the
/// object's position in the object's local space. The renderer sorts by sorting layer, then
/// order in layer, then the object's world y (see `RenderScene`).
///
/// An unknown sorting-layer name logs a warning and falls back to "Default".
///
/// Where it lands in the world is worked out when the renderer first needs it and kept until the
/// object's transform, the sprite, the offset or the size change.
class SpriteRenderer : public Component {
public:
    /// The drawn rectangle in the world, as the renderer draws and culls it.
    struct Placement {
        Vec2 center{};          // world centre of the picture
        Vec2 size{};            // world width and height (positive)
        float rotation = 0.0f;  // degrees
        Vec2 halfExtents{};     // of the turned rectangle, for culling
        Vec2 unitsPerPixel{};
        bool mirroredX = false;  // the world scale is negative
        bool mirroredY = false;
    };

    SpriteRenderer() : Component(ComponentKind::SpriteRenderer) {}
    explicit SpriteRenderer(Sprite sprite)
        : Component(ComponentKind::SpriteRenderer), _sprite(std::move(sprite)) {}

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) {
        _sprite = std::move(sprite);
        _placementKept = false;
        ++_spriteVersion;
    }
    /// Changes whenever the sprite is set: who set it last can tell it is still theirs.
    std::uint32_t SpriteVersion() const { return _spriteVersion; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    const std::string& SortingLayerName() const { return _sortingLayerName; }
    int SortingLayerIndex() const { return _sortingLayerIndex; }
    void SetSortingLayer(const std::string& name);

    int OrderInLayer() const { return _orderInLayer; }
    void SetOrderInLayer(int order) { _orderInLayer = order; }

    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlip(bool flipX, bool flipY) {
        _flipX = flipX;
        _flipY = flipY;
    }

    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) {
        _offset = offset;
        _placementKept = false;
    }

    /// Explicit size in local world units; (0, 0) uses the sprite's own size.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) {
        _size = size;
        _placementKept = false;
    }
    /// The size before the object's scale: `Size()` when set, else the sprite's world size.
    Vec2 LocalDrawSize() const;

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }

    /// Hidden renderers are skipped without being disabled (their object keeps running).
    bool IsVisible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    /// Whether the draw traversal would draw this renderer now.
    bool WillDraw() const { return _visible && _sprite.IsValid() && IsActiveAndEnabled(); }

    /// Where the picture lands now (kept; see the class comment).
    const Placement& WorldPlacement() const;

private:
    mutable Placement _placement;
    mutable std::uint32_t _placementVersion = 0;
    mutable bool _placementKept = false;
    std::uint32_t _spriteVersion = 0;
    Sprite _sprite;
    Color _color = Color::White();
    std::string _sortingLayerName = "Default";
    int _sortingLayerIndex = 0;
    int _orderInLayer = 0;
    bool _flipX = false;
    bool _flipY = false;
    Vec2 _offset{};
    Vec2 _size{};
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    bool _visible = true;
};

}  // namespace Engine
