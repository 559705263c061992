/*
 * Converts between world, viewport and screen coordinates for an orthographic camera. Screen
 * conversions go through viewport coordinates, and that is the one place where the y axis flips.
 * Half the view height is the stored size and half the width follows from the viewport's aspect.
 */
#include "engine/Camera2D.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace Engine {

void Camera2D::SetOrthographicSize(float size) {
    // Written as a negation so that NaN is refused too.
    if (!(size > 0.0f)) {
        Log::Warning("Camera size must be positive");
        return;
    }
    _orthographicSize = size;
}

void Camera2D::SetPixelViewport(Rect viewport) {
    if (!(viewport.w > 0.0f && viewport.h > 0.0f)) {
        Log::Warning("Camera viewport must have a positive size");
        return;
    }
    _viewport = viewport;
}

Vec2 Camera2D::Position() const {
    return Object().WorldPosition().XY();
}

Rect Camera2D::WorldView() const {
    const float h = _orthographicSize;
    const float w = h * Aspect();
    const Vec2 c = Position();
    return {c.x - w, c.y - h, 2.0f * w, 2.0f * h};
}

Vec2 Camera2D::ViewportToWorld(Vec2 v) const {
    const float h = _orthographicSize;
    const float w = h * Aspect();
    const Vec2 c = Position();
    // With size 5 and a 540 by 960 viewport, w is 2.8125, so (1, 1) lands 2.8125 right of and 5
    // above the camera.
    return {c.x + (v.x - 0.5f) * 2.0f * w, c.y + (v.y - 0.5f) * 2.0f * h};
}

Vec2 Camera2D::WorldToViewport(Vec2 world) const {
    const float h = _orthographicSize;
    const float w = h * Aspect();
    const Vec2 c = Position();
    return {(world.x - c.x) / (2.0f * w) + 0.5f, (world.y - c.y) / (2.0f * h) + 0.5f};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const {
    const Vec2 v{(screen.x - _viewport.x) / _viewport.w, 1.0f - (screen.y - _viewport.y) / _viewport.h};
    return ViewportToWorld(v);
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const {
    const Vec2 v = WorldToViewport(world);
    return {_viewport.x + v.x * _viewport.w, _viewport.y + (1.0f - v.y) * _viewport.h};
}

}  // namespace Engine
