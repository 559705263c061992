#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

/// An orthographic camera looking down the z axis at its object's (x, y).
///
/// `OrthographicSize()` is half the visible height in world units, so the view is
/// 2 × size × aspect wide and 2 × size high, whatever the screen's pixel count. The viewport is
/// the rectangle of the screen it draws into, in pixels with the origin at the top-left and y
/// growing downward (the convention of `Input`). Viewport coordinates run 0..1 from the
/// viewport's lower-left to its upper-right corner. The camera's rotation is not used.
///
/// The renderer draws through the active camera with the highest `Depth()`.
class Camera2D : public Component {
public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;

    Camera2D() : Component(ComponentKind::Camera) {}
    explicit Camera2D(float orthographicSize)
        : Component(ComponentKind::Camera), _orthographicSize(orthographicSize) {}

    float OrthographicSize() const { return _orthographicSize; }
    /// Sizes at or below zero are refused and leave the camera as it was.
    void SetOrthographicSize(float size);

    /// The screen rectangle drawn into, in pixels.
    Rect PixelViewport() const { return _viewport; }
    void SetPixelViewport(Rect viewport);
    /// Width over height of the viewport.
    float Aspect() const { return _viewport.h > 0.0f ? _viewport.w / _viewport.h : 1.0f; }
    /// Screen pixels per world unit.
    float PixelsPerUnit() const {
        return _orthographicSize > 0.0f ? _viewport.h / (2.0f * _orthographicSize) : 0.0f;
    }

    Vec2 Position() const;
    /// The world rectangle in view.
    Rect WorldView() const;

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;

    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }

private:
    float _orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    Rect _viewport{0.0f, 0.0f, 540.0f, 960.0f};
    Color _background{0.36f, 0.55f, 0.30f, 1.0f};
    int _depth = 0;
};

}  // namespace Engine
