#pragma once

#include "engine/Math.h"

namespace Engine {
class Camera2D;
}

namespace Mirewick {

/// The world camera as the rest of the game sees it: where it looks, how far it is zoomed out,
/// and the two ways to move it, both kept inside the town.
class ICameraController {
public:
    virtual ~ICameraController() = default;
    virtual Engine::Camera2D* WorldCamera() = 0;
    virtual Engine::Vec3 CameraPosition() = 0;
    /// The orthographic size: half the visible height in world units.
    virtual float CurrentCameraZoom() = 0;
    virtual void MoveCamera(Engine::Vec2 rawTargetPos) = 0;
    /// A positive increment zooms in.
    virtual void ZoomCamera(float increment) = 0;
};

}  // namespace Mirewick
